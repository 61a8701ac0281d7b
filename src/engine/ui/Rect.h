// An axis-aligned rectangle in 2D: position of its lower-left corner and its size. Interface layout uses
// it for rectangles in a RectTransform's local space and for screen rectangles (pixels, y up).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }

  // Edges included, so that adjoining rectangles leave no gap between them.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
