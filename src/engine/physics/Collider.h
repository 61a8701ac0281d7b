// The base of every collider: a shape on a GameObject that queries find and bodies collide with. Its layer
// and tag are its GameObject's. It takes part in physics while it is enabled and its object is active,
// as a still collider, or as part of the enabled Rigidbody on its object or the nearest parent (found when
// the collider or that body is enabled).
// A still collider may be moved through its Transform; the world reads the new pose at the next physics
// step (or PhysicsWorld::SyncTransforms), and queries see the poses as of then.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component, public ObjectChangeWatcher {
 public:
  void OnObjectChanged(GameObject& object) override;
  // A trigger reports OnTriggerEnter/Exit instead of stopping bodies.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body this collider moves with, none for a still collider.
  Rigidbody* attachedRigidbody() const { return body_; }
  int layer() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const { return this->tag() == tag; }

  // World-space box around the collider at its object's current pose.
  Bounds bounds() const;
  // The point of the collider nearest to p (p itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& p) const;
  // A ray against this collider alone, at its current pose; a ray starting inside does not hit.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance) const;

  // The collider's shape in world space at its object's current pose (scale included).
  virtual phys::WorldShape ComputeWorldShape() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Subclasses call this after a dimension changes, so that the world refiles the collider at once.
  void ShapeChanged();

  // The world pose of a point given in the object's local space, with the object's world axes and the
  // absolute value of its scale: what subclasses build their shapes from.
  struct Pose {
    glm::vec3 position;
    glm::mat3 axes;
    glm::vec3 scale;
  };
  Pose WorldPose(const glm::vec3& localCenter) const;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;  // while registered
  Rigidbody* body_ = nullptr;
  int proxy_ = -1;
  bool isTrigger_ = false;
};

}  // namespace engine
