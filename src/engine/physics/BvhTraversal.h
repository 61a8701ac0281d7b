// The ray (or swept box) that both broad-phase trees test their boxes against: a segment from an origin
// along a unit direction, against boxes grown by the half extents of the swept shape (zero for a ray).
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

namespace engine::phys {

struct RayProbe {
  glm::vec3 origin{0};
  glm::vec3 invDir{0};
  glm::vec3 grow{0};
  glm::vec3 originScaled{0};  // origin * invDir, so that a slab distance is one multiply-subtract

  RayProbe(const glm::vec3& o, const glm::vec3& dir, const glm::vec3& growBy = glm::vec3(0))
      : origin(o), grow(growBy) {
    // A zero component becomes a tiny one: its huge inverse turns the slab test of that axis into a
    // containment test without producing NaNs.
    for (int i = 0; i < 3; ++i) {
      float d = dir[i] != 0 ? dir[i] : 1e-30f;
      invDir[i] = 1.0f / d;
    }
    originScaled = origin * invDir;
  }

  // Whether the segment [0, maxDistance] meets the grown box; `enter` is the entry distance (0 inside).
  [[gnu::always_inline]] bool Hits(const Bounds& box, float maxDistance, float& enter) const {
    return Hits(box.min, box.max, maxDistance, enter);
  }
  [[gnu::always_inline]] bool Hits(const glm::vec3& min, const glm::vec3& max, float maxDistance,
                                   float& enter) const {
    const glm::vec3 t1 = (min - grow) * invDir - originScaled;
    const glm::vec3 t2 = (max + grow) * invDir - originScaled;
    const glm::vec3 lo = glm::min(t1, t2);
    const glm::vec3 hi = glm::max(t1, t2);
    const float tMin = std::max(std::max(lo.x, lo.y), std::max(lo.z, 0.0f));
    const float tMax = std::min(std::min(hi.x, hi.y), std::min(hi.z, maxDistance));
    enter = tMin;
    return tMin <= tMax;
  }
};

}  // namespace engine::phys
