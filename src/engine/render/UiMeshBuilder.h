// Turns the interface model (canvases of images and labels) into UiBatch vertices: images as rectangles,
// fills or sprite discs, labels through TextLayout, inline sprites as discs with their initial. Walks a
// canvas in drawing order (parents under children, earlier siblings under later ones) and skips what is
// inactive, disabled or fully faded. Pure CPU.
#pragma once

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class GlyphSource;
class Image;
class Text;
class SpriteRegistry;
class UiBatch;
struct Rect;
struct SpriteStyle;

class UiMeshBuilder {
 public:
  // Without a font labels are skipped; without a registry every sprite is a plain grey disc.
  UiMeshBuilder(GlyphSource* font, const SpriteRegistry* sprites) : font_(font), sprites_(sprites) {}

  bool outlineText = true;

  void AddCanvas(const Canvas& canvas, UiBatch& out);
  // Graphics (images and labels) added since construction.
  int graphicsAdded() const { return graphicsAdded_; }

 private:
  void Walk(const GameObject& object, UiBatch& out);
  void AddImage(const Image& image, UiBatch& out);
  void AddText(const Text& text, UiBatch& out);
  void AddInitial(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max, const SpriteStyle& style,
                  float alpha, UiBatch& out);
  const SpriteStyle* Style(const std::string& sprite);

  GlyphSource* font_;
  const SpriteRegistry* sprites_;
  std::set<std::string> warned_;
  std::vector<glm::vec2> scratch_;
  int graphicsAdded_ = 0;
};

}  // namespace engine
