// The physics of one runtime: every enabled collider and body, the queries game code asks (ray casts,
// overlaps, box sweeps into caller-owned buffers, allocating nothing) and the step that moves bodies and
// reports triggers and contacts. Reached as runtime.System<PhysicsWorld>() or through the Physics statics;
// it runs one step after every FixedUpdate.
//
// Poses. Queries and steps see still colliders where they were at the last step (or SyncTransforms): a
// collider moved through its Transform is found at its new place from then on. Colliders enabled, changed
// or removed take effect at once. Queries ignore triggers unless asked (QueryTriggerInteraction::Collide).
//
// Callbacks, after each step, to every component of both objects of a pair (the collider's object, and its
// body's object when that is another one; objects that are inactive are skipped, disabled components are
// told, so that they can enable themselves in response):
//  - OnTriggerEnter / OnTriggerExit(other) when a body's collider starts or stops overlapping another
//    collider and either of them is a trigger (touching counts), where the body ends the step (a body that
//    crosses a trigger thinner than one step's move does not see it);
//  - OnCollisionEnter(collision) when a body's solid collider comes into contact with another solid
//    collider: it ran into it during the step, or ends the step within 1 cm of it. Contacts have no exit.
// Pairs never outlive their colliders: when either collider of a trigger pair is disabled, its object is
// deactivated or destroyed, OnTriggerExit is delivered at once (from within that call, while both
// colliders still exist) to the sides whose objects are still active. A zone switched off with the player
// inside, or a player destroyed inside a zone, is therefore never left "inside". A pair whose enter had
// not been delivered yet ends without an exit, and nobody is told while a scene unloads or the game quits.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Runtime;

class PhysicsWorld {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Bodies stop this far short of what they run into.
  static constexpr float kSkinWidth = 0.001f;
  // A body's collider closer than this to a solid collider is in contact with it.
  static constexpr float kContactOffset = 0.01f;

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The nearest collider on the ray within maxDistance. A ray that starts inside a collider does not see
  // it. False, leaving `hit` untouched, for no hit, a zero direction or a negative or NaN distance.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // The colliders touching the sphere or the box, in no particular order, at most `capacity` of them;
  // returns how many were written.
  int OverlapSphere(const glm::vec3& center, float radius, Collider** results, int capacity,
                    int layerMask = LayerMask::kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results, int capacity,
                 const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = LayerMask::kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Every collider the box meets when swept along `direction` up to maxDistance, nearest first; when there
  // are more than `capacity`, the nearest are kept. A collider the box overlaps before moving is reported
  // at distance 0 with the normal against the direction (and so is everything the box overlaps when the
  // direction is zero). Returns how many hits were written.
  int BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
              RaycastHit* results, int capacity, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
              float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  const glm::vec3& gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }

  // Bodies' colliders on layers a and b pass through each other (no stop, contact or trigger).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Reads the poses of colliders moved since the last step.
  void SyncTransforms();
  // One physics step of dt seconds: sync poses, move bodies, deliver callbacks.
  void Simulate(float dt);

  int colliderCount() const { return static_cast<int>(watch_.size()); }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  const phys::BroadPhase& broadPhase() const { return broad_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  // A collider's object moved or changed layer: refresh its proxy at the next sync.
  void MarkMoved(Collider& collider);

  struct Proxy {
    Collider* collider = nullptr;  // none for a free slot
    Rigidbody* body = nullptr;
    phys::WorldShape shape;
    Bounds bounds;
    int layer = 0;
    int watch = -1;  // index in watch_
    bool trigger = false;
    bool moved = false;  // on moved_, refreshed at the next sync
  };
  // What the pose poll reads each step, packed apart from the proxies.
  struct Watch {
    const GameObject* object;
    std::uint64_t seenChange;
    int layer;
    std::uint32_t proxy;
  };
  struct TriggerPair {
    std::uint64_t key;
    bool announcedA;  // the lower proxy's side was told of the enter
    bool announcedB;
  };
  struct ContactPair {
    std::uint64_t key;
    glm::vec3 point;
    glm::vec3 normal;  // from the higher proxy towards the lower
  };
  enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
  struct PendingEvent {
    EventKind kind;
    std::uint64_t key;
    Ref<Collider> a;  // the lower proxy
    Ref<Collider> b;
    glm::vec3 point;
    glm::vec3 normal;  // from b towards a
    bool toA;          // exits: which sides had been told of the enter
    bool toB;
  };
  struct BodyHit {
    float distance;
    glm::vec3 normal;
    glm::vec3 point;
    std::uint32_t self;
    std::uint32_t other;
  };

  // Registration, from the components.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefreshCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void Attach(Collider& collider, Rigidbody* body);
  Rigidbody* FindBody(const Collider& collider) const;

  void RefreshProxy(std::uint32_t id);
  static std::uint64_t ProxyBits(int layer, bool trigger);
  static std::uint64_t QueryBits(int layerMask, QueryTriggerInteraction triggers);
  static int ClampLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount ? layer : 0; }
  static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b);

  // The step.
  void MoveBody(Rigidbody& body, float dt);
  void Depenetrate(Rigidbody& body, glm::vec3& offset);
  bool SweepBody(Rigidbody& body, const glm::vec3& offset, const glm::vec3& dir, float distance,
                 BodyHit& hit);
  void FindPairs();
  void QueueEvent(EventKind kind, std::uint64_t key, const glm::vec3& point, const glm::vec3& normal,
                  bool toA = true, bool toB = true);
  void DeliverEvents();
  // Tells every component of the receiver's object (and of its body's object) about `other`.
  void Deliver(EventKind kind, Collider& receiver, Rigidbody* receiverBody, Collider& other,
               const glm::vec3& point, const glm::vec3& normal);
  TriggerPair* FindTriggerPair(std::uint64_t key);

  Runtime& runtime_;
  EventToken stepToken_ = 0;
  glm::vec3 gravity_{0, -9.81f, 0};
  std::uint32_t collisionMasks_[LayerMask::kLayerCount];
  std::int64_t stepCount_ = 0;

  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> freeProxies_;
  std::vector<Watch> watch_;
  std::vector<std::uint32_t> moved_;  // proxies whose object moved or changed layer since the last sync
  std::vector<Rigidbody*> bodies_;
  phys::BroadPhase broad_;

  std::vector<TriggerPair> triggerPairs_;  // sorted by key
  std::vector<ContactPair> contactPairs_;  // sorted by key
  std::vector<std::uint64_t> nextTriggers_;
  std::vector<ContactPair> nextContacts_;
  std::vector<ContactPair> sweptContacts_;
  std::vector<TriggerPair> mergedTriggers_;
  std::vector<PendingEvent> events_;
  std::vector<PendingEvent> delivering_;
  std::vector<glm::vec3> stepNormals_;
  std::vector<Ref<Component>> deliverTargets_;  // the components told of one event, reused
};

}  // namespace engine
