// A body that the physics step moves: the colliders on its object and below (up to another Rigidbody) move
// with it. MovePosition and MoveRotation ask for a pose at the next step; the step sweeps the body's solid
// colliders there and stops them against solid colliders, sliding along what they touch, so a body never
// passes through a wall however fast it goes. A kinematic body goes only where it is moved; any other body
// also integrates its velocity from gravity and forces (no rotation dynamics, no bouncing: what it runs
// into only takes away the velocity into the surface). A body that finds itself inside a solid collider
// (one switched on around it, say) is pushed out by the shortest way. Setting the body's Transform places it
// without a sweep: that is how to teleport it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  float mass() const { return mass_; }
  void SetMass(float mass);  // values below 1e-6 count as 1e-6

  const glm::vec3& velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }
  // Kept for callers that reset it; the body does not turn by itself.
  const glm::vec3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const glm::vec3& velocity) { angularVelocity_ = velocity; }

  // The pose now (a move asked for takes effect at the next step).
  glm::vec3 position() const;
  glm::quat rotation() const;

  // Asks the next step to move (sweeping) or turn (at once) the body; the last request of a step wins.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  // Ignored by kinematic bodies. Forces and accelerations act over the next step; impulses and velocity
  // changes at its start.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;

  bool isKinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1;
  glm::vec3 velocity_{0};
  glm::vec3 angularVelocity_{0};
  glm::vec3 acceleration_{0};    // accumulated for the next step
  glm::vec3 velocityChange_{0};  // accumulated for the next step
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  glm::vec3 movePosition_{0};
  glm::quat moveRotation_{1, 0, 0, 0};

  PhysicsWorld* world_ = nullptr;  // while registered
  int bodyIndex_ = -1;
  std::vector<int> proxies_;  // the colliders moving with it
};

}  // namespace engine
