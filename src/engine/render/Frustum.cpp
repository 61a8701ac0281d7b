/*
 * Derives six view planes from a matrix and tests spheres and boxes against them, a plane at a
 * time, stopping at the first that decides. The intersection tests are conservative: a volume near
 * a corner can lie outside the view yet behind no single plane, and still passes.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Rows of the matrix (glm stores columns).
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A clip-space point satisfies -w <= x <= w, so w + x >= 0 yields r3 + r0 and w - x >= 0 yields
  // r3 - r0.
  const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    glm::vec3 n(raw[i]);
    float length = glm::length(n);
    if (length > 0) {
      f.planes_[static_cast<std::size_t>(i)] = {n / length, raw[i].w / length};
    }
  }
  return f;
}

bool Frustum::IntersectsSphere(const glm::vec3& center, float radius) const {
  for (const Plane& p : planes_) {
    if (p.SignedDistance(center) < -radius) return false;
  }
  return true;
}

bool Frustum::ContainsSphere(const glm::vec3& center, float radius) const {
  for (const Plane& p : planes_) {
    if (p.SignedDistance(center) < radius) return false;
  }
  return true;
}

bool Frustum::IntersectsBox(const glm::vec3& min, const glm::vec3& max) const {
  for (const Plane& p : planes_) {
    // The corner farthest along the plane's normal.
    glm::vec3 v(p.normal.x >= 0 ? max.x : min.x, p.normal.y >= 0 ? max.y : min.y,
                p.normal.z >= 0 ? max.z : min.z);
    if (p.SignedDistance(v) < 0) return false;
  }
  return true;
}

}  // namespace engine
