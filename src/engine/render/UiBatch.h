// The vertices of a frame's interface, batched: every rectangle, glyph and sprite disc of many canvases in
// one vertex list drawn with one shader and the glyph atlas, so the whole interface costs a draw call or
// two. Positions are already in the canvas's world (screen pixels, or the 3D world for world canvases).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

enum class UiQuadMode {
  Solid = 0,         // the colour
  Text = 1,          // a glyph of the atlas, with an outline
  Disc = 2,          // a round disc filling the quad, with a darker rim (sprites)
  TextNoOutline = 3,  // a glyph without outline (a sprite's initial)
  Picture = 4         // a picture of the sprite atlas, tinted by the colour
};

struct UiVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
  float mode;
};

class UiBatch {
 public:
  void Clear() { vertices_.clear(); }
  bool empty() const { return vertices_.empty(); }

  // A rectangle of local space `min`..`max` placed by `toWorld`.
  void AddQuad(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& color, UiQuadMode mode);
  // Triangles given in `rect`'s unit square (as ImageFill makes them); the unit coordinates are the uvs.
  // With a uv rectangle, the unit square is mapped onto it (pictures of an atlas).
  void AddUnitTriangles(const glm::mat4& toWorld, const Rect& rect, const std::vector<glm::vec2>& unit,
                        const glm::vec4& color, UiQuadMode mode, glm::vec2 uvMin = {0, 0},
                        glm::vec2 uvMax = {1, 1});

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  std::size_t triangleCount() const { return vertices_.size() / 3; }

 private:
  std::vector<UiVertex> vertices_;
};

}  // namespace engine
