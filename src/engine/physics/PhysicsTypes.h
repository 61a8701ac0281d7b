// The small value types that physics queries and callbacks hand to game code: a ray or sweep hit, a
// contact, and the two switches of queries and forces. Kept together because each is a few lines and they
// are always used together.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// How Rigidbody::AddForce reads its vector: a force (divided by the mass) or an acceleration, applied
// over the step; an impulse (divided by the mass) or a velocity change, applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};  // the surface normal at the hit, facing the caster
  float distance = 0;   // along the ray or the sweep; 0 for a sweep that started inside

  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

// A contact between a moving body and a solid collider, as each side's OnCollisionEnter sees it.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  glm::vec3 point{0};            // where they touch (approximate when they interpenetrate)
  glm::vec3 normal{0};           // unit, from the other collider towards the receiver

  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
