// Physics for game code: include this one header. Colliders (BoxCollider, SphereCollider, CapsuleCollider,
// HexPrismCollider) on GameObjects, Rigidbody for what moves, LayerMask for layers by name, and the queries
// of the current runtime's PhysicsWorld as statics (see PhysicsWorld.h for what each query and callback
// does). Without a current runtime the queries find nothing.
//
//   RaycastHit hit;
//   if (Physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, hit, PhysicsWorld::kInfinity,
//                        LayerMask::GetMask({"Walkable"}))) { ... hit.collider->CompareTag("Water") ... }
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

class Physics {
 public:
  // The world of Runtime::Current(), none without a runtime.
  static PhysicsWorld* World();

  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = PhysicsWorld::kInfinity,
                      int layerMask = LayerMask::kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static int OverlapSphere(const glm::vec3& center, float radius, Collider** results, int capacity,
                           int layerMask = LayerMask::kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results,
                        int capacity, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                        int layerMask = LayerMask::kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static int BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                     RaycastHit* results, int capacity, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                     float maxDistance = PhysicsWorld::kInfinity,
                     int layerMask = LayerMask::kDefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
};

}  // namespace engine
