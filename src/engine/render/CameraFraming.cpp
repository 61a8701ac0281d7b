#include "engine/render/CameraFraming.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CameraFraming::DistanceToFit(const std::vector<FramingSphere>& spheres, const glm::vec3& pivot,
                                   const glm::quat& rotation, float fieldOfView, float aspect,
                                   float nearPlane) {
  if (spheres.empty()) return 0;
  const float halfY = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f;
  const float a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0f;
  const float halfX = std::atan(std::tan(halfY) * a);
  const glm::quat inverse = glm::conjugate(glm::normalize(rotation));
  float distance = 0;
  for (const FramingSphere& s : spheres) {
    // The sphere in the camera's axes, measured from the pivot: x right, y up, z forward.
    glm::vec3 v = inverse * (s.center - pivot);
    // With the camera at distance d behind the pivot, the sphere's depth is v.z + d. A side plane through
    // the camera at half-angle h leaves the sphere inside when (|lateral| cos h + r) / sin h <= depth.
    float needY = (std::abs(v.y) * std::cos(halfY) + s.radius) / std::sin(halfY) - v.z;
    float needX = (std::abs(v.x) * std::cos(halfX) + s.radius) / std::sin(halfX) - v.z;
    float needNear = nearPlane + s.radius - v.z;
    distance = std::max({distance, needX, needY, needNear});
  }
  return distance;
}

}  // namespace engine
