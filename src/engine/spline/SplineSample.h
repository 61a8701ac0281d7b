// The state of a Spline at one percent: position, unit forward and up, and the percent itself.
// Followers keep one and refill it every step, so it is a plain value with no heap data.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct SplineSample {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  double percent = 0.0;
  float size = 1.0f;  ///< the control points' size, interpolated
};

}  // namespace engine
