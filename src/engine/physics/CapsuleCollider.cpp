/*
 * Clamps and stores the capsule's dimensions, reporting each change through ShapeChanged, and
 * derives the world capsule from them on request.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
  direction_ = direction;
  ShapeChanged();
}

phys::WorldShape CapsuleCollider::ComputeWorldShape() const {
  Pose pose = WorldPose(center_);
  const int along = static_cast<int>(direction_);
  const int across1 = (along + 1) % 3;
  const int across2 = (along + 2) % 3;
  const float radius = radius_ * std::max(pose.scale[across1], pose.scale[across2]);
  // At scale 1, height 2 and radius 0.5 give 1 - 0.5 = 0.5 for the segment's half length; a height
  // below twice the radius makes it negative.
  const float halfLength = height_ * 0.5f * pose.scale[along];
  // The shape keeps its segment on its own y axis.
  glm::mat3 axes(pose.axes[across2], pose.axes[along], pose.axes[across1]);
  return phys::MakeCapsule(pose.position, axes, radius, halfLength - radius);
}

}  // namespace engine
