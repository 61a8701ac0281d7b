/*
 * Forwards static physics queries to the PhysicsWorld of the current runtime. Each query looks the
 * world up anew through World(), so nothing is cached here and a change of runtime takes effect at
 * the next call. Without a runtime the queries return false or 0 and leave the caller's output
 * untouched.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"

namespace engine {

PhysicsWorld* Physics::World() {
  Runtime* runtime = Runtime::Current();
  // Callers must test the result for null. The world is fetched from the runtime by reference and
  // is not owned here.
  return runtime != nullptr ? &runtime->System<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  return world != nullptr && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, Collider** results, int capacity,
                           int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  return world != nullptr ? world->OverlapSphere(center, radius, results, capacity, layerMask, triggers) : 0;
}

int Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results,
                        int capacity, const glm::quat& orientation, int layerMask,
                        QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  return world != nullptr
             ? world->OverlapBox(center, halfExtents, results, capacity, orientation, layerMask, triggers)
             : 0;
}

int Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                     RaycastHit* results, int capacity, const glm::quat& orientation, float maxDistance,
                     int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  // With no world the buffer is not written, so the count of 0 is what tells the caller not to
  // read it.
  return world != nullptr ? world->BoxCast(center, halfExtents, direction, results, capacity, orientation,
                                           maxDistance, layerMask, triggers)
                          : 0;
}

}  // namespace engine
