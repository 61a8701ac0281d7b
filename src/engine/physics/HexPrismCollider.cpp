/*
 * Clamps and stores the prism's dimensions, reporting each change through ShapeChanged, and builds
 * the world prism from them, turning the frame for pointy tops.
 */
#include "engine/physics/HexPrismCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HexPrismCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void HexPrismCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

void HexPrismCollider::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  ShapeChanged();
}

void HexPrismCollider::SetOrientation(Orientation orientation) {
  orientation_ = orientation;
  ShapeChanged();
}

float HexPrismCollider::apothem() const {
  // Uses the local radius without the object's scale: radius 1 gives about 0.866.
  return radius_ * std::sqrt(3.0f) * 0.5f;
}

phys::WorldShape HexPrismCollider::ComputeWorldShape() const {
  Pose pose = WorldPose(center_);
  glm::mat3 axes = pose.axes;
  if (orientation_ == Orientation::PointyTop) {
    // The shape is stored flat-topped: turn its frame by 30 degrees about local y, x towards z.
    const float c = std::sqrt(3.0f) * 0.5f;
    const float s = 0.5f;
    glm::vec3 x = pose.axes[0];
    glm::vec3 z = pose.axes[2];
    // Corners lie 60 degrees apart, so after this turn they sit at 30, 90 and 150 degrees from
    // local x, which puts one on the z axis.
    axes[0] = c * x + s * z;
    axes[2] = -s * x + c * z;
  }
  const float radius = radius_ * std::max(pose.scale.x, pose.scale.z);
  return phys::MakeHexPrism(pose.position, axes, radius, height_ * 0.5f * pose.scale.y);
}

}  // namespace engine
