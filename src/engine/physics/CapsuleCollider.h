// A capsule collider: a cylinder with half-sphere ends, standing along one local axis. `height` is the
// full length, ends included (a height below twice the radius leaves a sphere). The usual shape of a
// character's body.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);  // negative counts as 0
  float height() const { return height_; }
  void SetHeight(float height);  // negative counts as 0
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  phys::WorldShape ComputeWorldShape() const override;

 private:
  glm::vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction direction_ = Direction::Y;
};

}  // namespace engine
