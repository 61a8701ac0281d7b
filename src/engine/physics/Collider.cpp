/*
 * Connects a collider component to the physics world and answers geometric questions about it
 * alone. Enabling registers it, while disabling or destroying takes it out. Pose changes are only
 * marked for later, whereas shape changes refile the collider at once. The direct queries compute
 * the shape afresh from the current transform, so they do not depend on registration.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
  return collider != nullptr ? &collider->gameObject() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
  return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}
GameObject* Collision::gameObject() const {
  return collider != nullptr ? &collider->gameObject() : nullptr;
}
Rigidbody* Collision::rigidbody() const {
  return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

int Collider::layer() const {
  return gameObject().layer();
}
const std::string& Collider::tag() const {
  return gameObject().tag();
}

Bounds Collider::bounds() const {
  return phys::ShapeBounds(ComputeWorldShape());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const {
  return phys::ClosestPoint(ComputeWorldShape(), p);
}

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                       float maxDistance) const {
  float len = glm::length(direction);
  // The negated comparisons also reject NaN, which would pass a plain `len <= 1e-12f` test.
  if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0)) return false;
  // Normalising makes distances world units: direction (0, 0, 5) with maxDistance 10 reaches 10
  // units, not 50. On a miss `hit` is left untouched.
  glm::vec3 dir = direction / len;
  float distance;
  glm::vec3 normal;
  if (!phys::Raycast(ComputeWorldShape(), origin, dir, maxDistance, distance, normal)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = distance;
  hit.point = origin + dir * distance;
  hit.normal = normal;
  return true;
}

void Collider::OnObjectChanged(GameObject& /*object*/) {
  if (world_ != nullptr) world_->MarkMoved(*this);
}

void Collider::OnEnable() {
  runtime().System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  // Without a world there is nothing to refile; OnEnable registers the collider with its then
  // current dimensions.
  if (world_ != nullptr) world_->RefreshCollider(*this);
}

Collider::Pose Collider::WorldPose(const glm::vec3& localCenter) const {
  const Transform& t = transform();
  Pose pose;
  pose.position = t.TransformPoint(localCenter);
  pose.axes = glm::mat3_cast(t.rotation());
  // A mirrored scale such as -2 becomes 2, so sizes multiplied by it do not turn negative.
  pose.scale = glm::abs(t.lossyScale());
  return pose;
}

}  // namespace engine
