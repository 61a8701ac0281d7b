/*
 * Samples a point on the straight line between two ends and pushes it out by a parabolic bump.
 */
#include "game/transport/ZiplineHelper.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace pellora {

glm::vec3 ZiplineHelper::SampleParabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
  const float p = 2.0f * t - 1.0f;
  // At t = 0.25, p is -0.5 and the bump is 0.75 of height.
  const float bump = (1.0f - p * p) * height;
  const glm::vec3 travel = end - start;
  const glm::vec3 point = start + travel * t;
  if (std::fabs(start.y - end.y) < 0.1f) return point + glm::vec3(0, bump, 0);
  const glm::vec3 level(travel.x, 0, travel.z);
  const glm::vec3 right = glm::cross(travel, level);
  glm::vec3 up = glm::cross(right, travel);
  // For a rising travel such as (1, 1, 0) the cross products give (1, -1, 0), which points down.
  if (end.y > start.y) up = -up;
  const float length = glm::length(up);
  // A vertical cable has no level part, so no direction to bulge in.
  if (length <= 0.00001f) return point;
  return point + up / length * bump;
}

}  // namespace pellora
