// A hexagonal prism standing on the object's local XZ plane: the shape of the world's tiles. `radius` is
// the distance from the centre to a corner, `height` the full height along local Y. Flat-topped prisms
// have corners on the local +X and -X axes; pointy-topped ones on +Z and -Z. Under a non-uniform
// horizontal scale the radius grows with the larger of the X and Z factors (the prism stays regular).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class HexPrismCollider : public Collider {
 public:
  enum class Orientation { FlatTop, PointyTop };

  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);  // negative counts as 0
  float height() const { return height_; }
  void SetHeight(float height);  // negative counts as 0
  Orientation orientation() const { return orientation_; }
  void SetOrientation(Orientation orientation);
  // Distance from the centre to the middle of a side.
  float apothem() const;

  phys::WorldShape ComputeWorldShape() const override;

 private:
  glm::vec3 center_{0};
  float radius_ = 1.0f;
  float height_ = 1.0f;
  Orientation orientation_ = Orientation::FlatTop;
};

}  // namespace engine
