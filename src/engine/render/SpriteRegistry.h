// How named sprites look, drawn without image files: either a coloured disc with an initial on it (the
// game registers each currency's colour and initial: "Wood" -> brown "W"), or a picture the program paints
// (a log, a coin), packed into one atlas the renderer samples. Inline sprite tags of labels and images with
// a sprite name are drawn from it. Pictures are painted the first time the atlas is asked for, so a run
// that never draws never paints them. A per-runtime system.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"

namespace engine {

class Runtime;

struct SpriteStyle {
  glm::vec4 color{1};
  std::string initial;  // UTF-8; usually one letter, may be empty
  glm::vec4 initialColor{1, 1, 1, 1};
  // A picture in the atlas: drawn instead of the disc, its rectangle in atlas coordinates (as the glyph
  // atlas's: uvMin at the picture's lower-left corner).
  bool picture = false;
  glm::vec2 uvMin{0};
  glm::vec2 uvMax{0};
};

class SpriteRegistry {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr int kCellSize = 128;

  SpriteRegistry() = default;
  explicit SpriteRegistry(Runtime& /*runtime*/) {}

  // Registering a name again replaces its style (a picture registered under it keeps its cell).
  void Register(const std::string& name, const glm::vec4& color, std::string initial,
                const glm::vec4& initialColor = {1, 1, 1, 1});
  // `paint` gives a picture of at most kCellSize pixels square, painted on first use of the atlas. False
  // (logged) when the atlas is full; the name keeps whatever style it had.
  bool RegisterPicture(const std::string& name, std::function<PixelImage()> paint);
  // Null for a name never registered.
  const SpriteStyle* Find(const std::string& name) const;
  std::size_t size() const { return styles_.size(); }

  // The pictures' atlas (kAtlasSize square, RGBA, row 0 at the top), painted as needed; its revision
  // changes whenever pictures were painted into it.
  const PixelImage& atlas();
  std::uint64_t atlasRevision() const { return revision_; }
  bool hasPictures() const { return !cells_.empty(); }

 private:
  struct Cell {
    std::function<PixelImage()> paint;
    bool painted = false;
  };

  std::map<std::string, SpriteStyle, std::less<>> styles_;
  std::map<std::string, int, std::less<>> cellOf_;
  std::vector<Cell> cells_;
  PixelImage atlas_;
  std::uint64_t revision_ = 0;
  bool pending_ = false;
};

}  // namespace engine
