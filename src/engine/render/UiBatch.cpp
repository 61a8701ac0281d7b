/*
 * Turns rectangles and unit-square triangles into world-space vertices, appended in call order
 * with no index buffer.
 */
#include "engine/render/UiBatch.h"

namespace engine {

void UiBatch::AddQuad(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                      glm::vec2 uvMax, const glm::vec4& color, UiQuadMode mode) {
  const float m = static_cast<float>(mode);
  auto v = [&](glm::vec2 p, glm::vec2 uv) {
    return UiVertex{glm::vec3(toWorld * glm::vec4(p, 0, 1)), uv, color, m};
  };
  // Counting y up, a is bottom left, b top left, c top right and d bottom right; both triangles
  // share the diagonal from a to c.
  UiVertex a = v(min, uvMin), b = v({min.x, max.y}, {uvMin.x, uvMax.y}), c = v(max, uvMax),
           d = v({max.x, min.y}, {uvMax.x, uvMin.y});
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiBatch::AddUnitTriangles(const glm::mat4& toWorld, const Rect& rect, const std::vector<glm::vec2>& unit,
                               const glm::vec4& color, UiQuadMode mode, glm::vec2 uvMin, glm::vec2 uvMax) {
  const float m = static_cast<float>(mode);
  for (const glm::vec2& u : unit) {
    // A unit point (0.5, 1) in a rectangle at (10, 20) of size (100, 40) lands on (60, 60).
    glm::vec2 p = rect.min() + u * rect.size();
    vertices_.push_back({glm::vec3(toWorld * glm::vec4(p, 0, 1)), uvMin + u * (uvMax - uvMin), color, m});
  }
}

}  // namespace engine
