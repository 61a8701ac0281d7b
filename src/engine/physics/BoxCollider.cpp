/*
 * Turns a local center and edge lengths into a world-space box, reporting each edit through
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = glm::max(size, glm::vec3(0));
  ShapeChanged();
}

phys::WorldShape BoxCollider::ComputeWorldShape() const {
  Pose pose = WorldPose(center_);
  // MakeBox receives half extents: size 2 at scale 3 gives 3.
  return phys::MakeBox(pose.position, pose.axes, size_ * 0.5f * pose.scale);
}

}  // namespace engine
