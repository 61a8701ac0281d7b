// The six planes of a camera's view volume, taken from its view-projection matrix, for culling spheres
// and boxes. Planes face inward: a point is inside when its distance to each plane is not negative.
#pragma once

#include <array>
#include <glm/glm.hpp>

namespace engine {

struct Plane {
  glm::vec3 normal{0, 1, 0};  // unit length
  float distance = 0;         // dot(normal, p) + distance is the signed distance of p
  float SignedDistance(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
};

class Frustum {
 public:
  // Left, right, bottom, top, near, far (OpenGL clip space, -w..w in depth).
  static Frustum FromMatrix(const glm::mat4& viewProjection);

  // Touches the view at all (for culling).
  bool IntersectsSphere(const glm::vec3& center, float radius) const;
  // Lies wholly inside (for framing).
  bool ContainsSphere(const glm::vec3& center, float radius) const;
  bool IntersectsBox(const glm::vec3& min, const glm::vec3& max) const;

  const std::array<Plane, 6>& planes() const { return planes_; }

 private:
  std::array<Plane, 6> planes_{};
};

}  // namespace engine
