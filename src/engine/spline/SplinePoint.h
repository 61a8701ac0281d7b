// One control point of a Spline: where the curve passes, and the two Bezier handles around it.
// Handles are absolute positions, as level designers author them; a plain point keeps both on its position.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct SplinePoint {
  glm::vec3 position{0.0f};
  glm::vec3 tangent{0.0f};   ///< incoming handle: shapes the curve arriving at this point
  glm::vec3 tangent2{0.0f};  ///< outgoing handle: shapes the curve leaving this point
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float size = 1.0f;

  // A point without handles (a corner on a linear spline, a sharp start on a Bezier one).
  static SplinePoint At(const glm::vec3& position) { return SplinePoint{position, position, position}; }
};

}  // namespace engine
