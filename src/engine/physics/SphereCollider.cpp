/*
 * Stores a sphere's local center and radius, calling ShapeChanged after each change, and computes
 * its world shape on request.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

phys::WorldShape SphereCollider::ComputeWorldShape() const {
  Pose pose = WorldPose(center_);
  // Scale (1, 3, 2) turns radius 0.5 into 1.5.
  float scale = std::max(pose.scale.x, std::max(pose.scale.y, pose.scale.z));
  phys::WorldShape s = phys::MakeSphere(pose.position, radius_ * scale);
  s.axes = pose.axes;
  return s;
}

}  // namespace engine
