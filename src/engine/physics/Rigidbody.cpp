/*
 * Stores the poses and forces asked of a body until the physics step, and registers it with
 * PhysicsWorld when enabled.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::SetMass(float mass) {
  // The floor keeps AddForce from dividing by zero or reversing the force.
  mass_ = std::max(mass, 1e-6f);
}

glm::vec3 Rigidbody::position() const {
  return transform().position();
}
glm::quat Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  moveRotation_ = rotation;
  hasMoveRotation_ = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      // Uses the mass at the time of the call, so a later SetMass does not rescale it: force 10 on
      // mass 2 adds 5.
      acceleration_ += force / mass_;
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocityChange_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += force;
      break;
  }
}

void Rigidbody::OnEnable() {
  runtime().System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
  // The null test skips a body that is not registered.
  if (world_ != nullptr) world_->RemoveBody(*this);
}

}  // namespace engine
