// The heading turn shared by walking characters and creatures.
#pragma once

#include <glm/vec3.hpp>

namespace pellora {

class Vector3Helper {
 public:
  // Turns the horizontal heading `source` towards `target` by t (clamped to [0, 1]):
  // 1. a = source with its height (y) replaced by -2, normalised; b = target the same way;
  // 2. the spherical interpolation from a to b by t;
  // 3. its height set to 0 and normalised; a remaining length of at most 0.00001 gives the zero vector.
  // The result is a horizontal unit vector or the zero vector (e.g. for opposite headings at t = 0.5).
  // The inputs' heights do not matter; their horizontal lengths do (they set the tilt of a and b, and so
  // the pace of the turn), hence callers pass unit headings.
  static glm::vec3 Slerp(const glm::vec3& source, const glm::vec3& target, float t);

  // The engine's normalisation: v / |v|, or the zero vector when |v| is at most 0.00001.
  static glm::vec3 Normalize(const glm::vec3& v);
  // The engine's vector slerp: interpolates the direction along the great circle and the length
  // linearly; t is clamped to [0, 1]; nearly parallel or zero-length inputs are interpolated linearly,
  // and exactly opposite ones turn about an axis orthogonal to the first.
  static glm::vec3 SlerpVectors(const glm::vec3& a, const glm::vec3& b, float t);
};

}  // namespace pellora
