// A sphere collider around `center` (in the object's local space). Under a non-uniform scale the radius
// grows with the largest scale factor.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);  // negative counts as 0

  phys::WorldShape ComputeWorldShape() const override;

 private:
  glm::vec3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace engine
