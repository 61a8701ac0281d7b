// A box collider: `size` is the full edge length along the object's local axes, around `center` (in the
// object's local space). Rocks, trees, buildings, walls.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);  // negative components count as 0

  phys::WorldShape ComputeWorldShape() const override;

 private:
  glm::vec3 center_{0};
  glm::vec3 size_{1};
};

}  // namespace engine
