// The curve a zipline's cable and riders follow between its two anchors: a parabola that bulges by
// `height` at the middle (a negative height sags), straight up when the anchors stand level, otherwise
// square to the cable in its vertical plane.
#pragma once

#include <glm/vec3.hpp>

namespace pellora {

class ZiplineHelper {
 public:
  // The point at `t` (0 at `start`, 1 at `end`).
  static glm::vec3 SampleParabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
};

}  // namespace pellora
