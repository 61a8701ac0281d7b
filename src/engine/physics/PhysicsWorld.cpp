/*
 * Keeps a proxy (shape, bounds, layer, trigger flag, owning body) for each registered collider,
 * answers ray, overlap and sweep queries over them, and runs the fixed step. Queries and the step
 * both let the broad phase pick candidates by bounds and layer bits, then test the exact shapes. A
 * step syncs moved colliders, moves the bodies one after another, compares the touching pairs with
 * those of the step before, and delivers the resulting events last, because handlers may change
 * the world. Proxy ids index proxies_ and are reused, and the pair lists stay sorted by key.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Bounds the work per body and step. What is left of a move after the last slide is dropped, not
// carried into the next step.
constexpr int kMaxSlides = 4;
constexpr int kDepenetrationPasses = 4;
// Overlaps shallower than this are left alone: they are contacts, not penetrations.
constexpr float kMinPenetration = 1e-4f;

bool Finite(const glm::vec3& v) {
  // One NaN or infinite component is enough to reject the vector.
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::mat3 AxesOf(const glm::quat& q) {
  float len = glm::length(q);
  // The negated comparison also catches a NaN length. A degenerate quaternion gives the identity,
  // so the box is treated as axis-aligned instead of getting NaN axes.
  if (!(len > 1e-12f) || !std::isfinite(len)) return glm::mat3(1);
  return glm::mat3_cast(q / len);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {
  // All bits set: every layer collides with every other until IgnoreLayerCollision clears a pair.
  std::fill(std::begin(collisionMasks_), std::end(collisionMasks_), 0xFFFFFFFFu);
  // The handler captures this, so the destructor has to remove it by its token or the runtime
  // would call into a dead world.
  stepToken_ = runtime_.onAfterFixedUpdate.Add([this] { Simulate(Time::FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
  runtime_.onAfterFixedUpdate.Remove(stepToken_);
}

// One bit per proxy out of 64: the low half holds solid colliders by layer, the high half
// triggers. Layer 3 gives bit 3 when solid and bit 35 when a trigger, so a single AND filters by
// layer and trigger state together.
std::uint64_t PhysicsWorld::ProxyBits(int layer, bool trigger) {
  return std::uint64_t{1} << (ClampLayer(layer) + (trigger ? 32 : 0));
}

std::uint64_t PhysicsWorld::QueryBits(int layerMask, QueryTriggerInteraction triggers) {
  // The cast to 32 bits comes first because the mask is a signed int: kAllLayers is -1, and
  // widening it directly would sign-extend into the trigger half and make every query see
  // triggers.
  std::uint64_t mask = static_cast<std::uint32_t>(layerMask);
  return mask | (triggers == QueryTriggerInteraction::Collide ? mask << 32 : 0);
}

std::uint64_t PhysicsWorld::PairKey(std::uint32_t a, std::uint32_t b) {
  // The smaller id goes into the high half, so a pair has one key whichever side finds it: (7, 3)
  // and (3, 7) both give 3 << 32 | 7. Event side a is therefore the lower id, and stored contact
  // normals point towards it.
  if (a > b) std::swap(a, b);
  return (std::uint64_t{a} << 32) | b;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return;
  const std::uint32_t bitA = 1u << a;
  const std::uint32_t bitB = 1u << b;
  auto& ma = collisionMasks_[a];
  auto& mb = collisionMasks_[b];
  // Both rows are written to keep the table symmetric, since a test reads only the row of the
  // moving collider. With a equal to b both lines do the same to one row.
  ma = ignore ? (ma & ~bitB) : (ma | bitB);
  mb = ignore ? (mb & ~bitA) : (mb | bitA);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return false;
  return (collisionMasks_[a] & (1u << b)) == 0;
}

// ---- Registration -----------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
  Rigidbody* body = collider.gameObject().GetComponentInParent<Rigidbody>();
  // A body that is not registered here does not count. A collider added before its body therefore
  // starts without one, and AddBody attaches it later.
  return body != nullptr && body->world_ == this ? body : nullptr;
}

// Registers a collider once; a second call does nothing. Proxy, watch entry, body list and broad
// phase must agree on the id, so they are all filled here, and RemoveCollider undoes each of them.
void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.world_ == this) return;
  std::uint32_t id;
  // Freed ids are used first, which keeps proxies_ from growing as colliders come and go. An id
  // therefore identifies a collider only while it is registered.
  if (!freeProxies_.empty()) {
    id = freeProxies_.back();
    freeProxies_.pop_back();
  } else {
    id = static_cast<std::uint32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[id];
  p = Proxy{};
  p.collider = &collider;
  p.body = FindBody(collider);
  p.watch = static_cast<int>(watch_.size());
  watch_.push_back({&collider.gameObject(), 0, 0, id});
  collider.world_ = this;
  collider.proxy_ = static_cast<int>(id);
  collider.gameObject().AddChangeWatcher(&collider);
  collider.body_ = p.body;
  if (p.body != nullptr) p.body->proxies_.push_back(static_cast<int>(id));

  p.shape = collider.ComputeWorldShape();
  p.bounds = phys::ShapeBounds(p.shape);
  p.layer = ClampLayer(collider.gameObject().layer());
  p.trigger = collider.isTrigger_;
  // Taken only after the push above, since growing watch_ may move its entries. It records the
  // change count and the layer that the proxy was built from.
  Watch& w = watch_.back();
  w.seenChange = collider.transform().changeCount();
  w.layer = collider.gameObject().layer();
  // The body flag tells the broad phase whether the collider can move with a body or belongs to
  // the still world.
  broad_.Add(id, &collider, p.shape, p.bounds, ProxyBits(p.layer, p.trigger), p.body != nullptr, stepCount_);
}

// Takes the collider out of every list that mentions its id before the id is freed; a pair left
// behind would later refer to whichever collider reuses the slot. Exits are collected first,
// because they need the proxies, and sent last.
void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.world_ != this) return;
  const auto id = static_cast<std::uint32_t>(collider.proxy_);
  Rigidbody* body = proxies_[id].body;

  // Its trigger pairs end now, while both colliders still exist; the exits go out once the bookkeeping is
  // done, so that handlers see a consistent world.
  struct Exit {
    Ref<Collider> a;
    Ref<Collider> b;
    Rigidbody* bodyA;
    Rigidbody* bodyB;
    bool toA;
    bool toB;
  };
  std::vector<Exit> exits;
  auto involves = [id](std::uint64_t key) {
    // The id may sit in either half of the key, depending on whether the other collider's id is
    // larger or smaller.
    return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
  };
  for (const TriggerPair& pair : triggerPairs_) {
    // A side gets an exit only if it was told of the enter, so a pair whose enter is still queued
    // ends silently.
    if (!involves(pair.key) || !(pair.announcedA || pair.announcedB)) continue;
    const Proxy& pa = proxies_[static_cast<std::uint32_t>(pair.key >> 32)];
    const Proxy& pb = proxies_[static_cast<std::uint32_t>(pair.key)];
    exits.push_back({pa.collider, pb.collider, pa.body, pb.body, pair.announcedA, pair.announcedB});
  }
  std::erase_if(triggerPairs_, [&](const TriggerPair& pair) { return involves(pair.key); });
  std::erase_if(contactPairs_, [&](const ContactPair& pair) { return involves(pair.key); });
  std::erase_if(sweptContacts_, [&](const ContactPair& pair) { return involves(pair.key); });

  broad_.Remove(id);
  collider.gameObject().RemoveChangeWatcher(&collider);
  Proxy& p = proxies_[id];
  const Watch last = watch_.back();
  // Removes by moving the last entry into the gap, then points that entry's proxy at its new
  // index. With entries 0 to 4 and 1 removed, entry 4 lands at 1 and its proxy's watch becomes 1.
  // If the removed entry is the last one, this only copies it onto itself.
  watch_[static_cast<std::size_t>(p.watch)] = last;
  proxies_[last.proxy].watch = p.watch;
  watch_.pop_back();
  if (body != nullptr) std::erase(body->proxies_, static_cast<int>(id));
  p = Proxy{};
  freeProxies_.push_back(id);
  // Cleared before any handler runs: a second removal from a handler then returns at the top, and
  // queued collision events for this collider are skipped by their world check.
  collider.world_ = nullptr;
  collider.proxy_ = -1;
  collider.body_ = nullptr;

  // Nothing is told while its scene is being unloaded or the game quits: there is nobody left to care,
  // and handlers would run against a world half torn down.
  if (exits.empty() || runtime_.quitRequested()) return;
  Scene* scene = &collider.gameObject().scene();
  const auto& scenes = runtime_.scenes();
  if (std::none_of(scenes.begin(), scenes.end(), [scene](const auto& s) { return s.get() == scene; })) return;
  for (const Exit& exit : exits) {
    Collider* a = exit.a.Get();
    Collider* b = exit.b.Get();
    // Checked for each exit, as the handler of an earlier one may have destroyed either collider.
    if (a == nullptr || b == nullptr) continue;
    if (exit.toA) Deliver(EventKind::TriggerExit, *a, exit.bodyA, *b, glm::vec3(0), glm::vec3(0));
    if (exit.toB && exit.b.Get() != nullptr && exit.a.Get() != nullptr) {
      Deliver(EventKind::TriggerExit, *b, exit.bodyB, *a, glm::vec3(0), glm::vec3(0));
    }
  }
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
  if (collider.world_ == this) RefreshProxy(static_cast<std::uint32_t>(collider.proxy_));
}

void PhysicsWorld::RefreshProxy(std::uint32_t id) {
  Proxy& p = proxies_[id];
  // Clearing the flag makes SyncTransforms skip an entry for this proxy that is still in moved_,
  // so a body's colliders refreshed during its move are not computed again for the same change.
  p.moved = false;
  Collider& c = *p.collider;
  p.shape = c.ComputeWorldShape();
  p.bounds = phys::ShapeBounds(p.shape);
  p.layer = ClampLayer(c.gameObject().layer());
  p.trigger = c.isTrigger_;
  Watch& w = watch_[static_cast<std::size_t>(p.watch)];
  w.seenChange = c.transform().changeCount();
  w.layer = c.gameObject().layer();
  broad_.Update(id, p.shape, p.bounds, ProxyBits(p.layer, p.trigger), p.body != nullptr, stepCount_);
}

// Moves a registered collider to another body, or to none. The proxy's body, the collider's body_
// and the body's proxy list change together; the shape stays as it is and only the moving flag is
// passed on to the broad phase.
void PhysicsWorld::Attach(Collider& collider, Rigidbody* body) {
  const auto id = static_cast<std::uint32_t>(collider.proxy_);
  Proxy& p = proxies_[id];
  if (p.body == body) return;
  if (p.body != nullptr) std::erase(p.body->proxies_, static_cast<int>(id));
  p.body = body;
  collider.body_ = body;
  if (body != nullptr) body->proxies_.push_back(static_cast<int>(id));
  broad_.Update(id, p.shape, p.bounds, ProxyBits(p.layer, p.trigger), body != nullptr, stepCount_);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.world_ == this) return;
  // Set before the loop below, because FindBody accepts only bodies whose world_ is this one.
  body.world_ = this;
  body.bodyIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  std::vector<Collider*> colliders;
  body.gameObject().GetComponentsInChildren(colliders);
  for (Collider* c : colliders) {
    // Colliders under a nested body that is registered here resolve to that body and stay with it.
    if (c->world_ == this && FindBody(*c) == &body) Attach(*c, &body);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  if (body.world_ != this) return;
  // A copy, because Attach erases from body.proxies_ while this loop runs.
  const std::vector<int> attached = body.proxies_;
  for (int id : attached) Attach(*proxies_[static_cast<std::size_t>(id)].collider, nullptr);
  Rigidbody* last = bodies_.back();
  // The last body fills the gap and takes over the index. The removed body's own index is reset
  // only afterwards, which also covers the case where it is the last one.
  bodies_[static_cast<std::size_t>(body.bodyIndex_)] = last;
  last->bodyIndex_ = body.bodyIndex_;
  bodies_.pop_back();
  body.world_ = nullptr;
  body.bodyIndex_ = -1;
  body.proxies_.clear();
}

// ---- Queries
// -----------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  // Written as negations so that NaN fails too. An infinite maxDistance passes, and a distance of
  // 0 is allowed.
  if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0) || !Finite(origin)) return false;
  const glm::vec3 dir = direction / len;
  broad_.Refresh(stepCount_);
  bool found = false;
  RaycastHit best;
  broad_.Raycast(phys::RayProbe(origin, dir), QueryBits(layerMask, triggers), maxDistance,
                 [&](const phys::BroadItem& item, bool, float& limit) {
                   float t;
                   glm::vec3 n;
                   // Candidates need not come in order of distance, so the nearest so far is kept
                   // and limit shrinks to it, which lets farther candidates be skipped. Of two
                   // hits at the same distance the first one stays.
                   if (phys::Raycast(item.shape, origin, dir, limit, t, n) && (!found || t < best.distance)) {
                     best.collider = static_cast<Collider*>(item.owner);
                     best.distance = t;
                     best.point = origin + dir * t;
                     best.normal = n;
                     limit = t;
                     found = true;
                   }
                   return true;
                 });
  // On a miss the caller's hit keeps its old contents.
  if (found) hit = best;
  return found;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** results, int capacity,
                                int layerMask, QueryTriggerInteraction triggers) {
  // A radius of 0 is valid and tests a single point; a negative or NaN radius finds nothing.
  if (results == nullptr || capacity <= 0 || !(radius >= 0) || !std::isfinite(radius) || !Finite(center))
    return 0;
  broad_.Refresh(stepCount_);
  const phys::WorldShape sphere = phys::MakeSphere(center, radius);
  int count = 0;
  broad_.Query(phys::ShapeBounds(sphere), QueryBits(layerMask, triggers),
               [&](const phys::BroadItem& item, bool) {
                 if (!phys::Overlap(sphere, item.shape)) return true;
                 results[count++] = static_cast<Collider*>(item.owner);
                 // Ends the query once the buffer is full. Which colliders are reported then
                 // depends on the order of the broad phase, not on distance.
                 return count < capacity;
               });
  return count;
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results,
                             int capacity, const glm::quat& orientation, int layerMask,
                             QueryTriggerInteraction triggers) {
  if (results == nullptr || capacity <= 0 || !Finite(center) || !Finite(halfExtents)) return 0;
  broad_.Refresh(stepCount_);
  // Negative half extents are taken by magnitude, so a mirrored size gives the same box.
  const phys::WorldShape box = phys::MakeBox(center, AxesOf(orientation), glm::abs(halfExtents));
  int count = 0;
  broad_.Query(phys::ShapeBounds(box), QueryBits(layerMask, triggers),
               [&](const phys::BroadItem& item, bool) {
                 if (!phys::Overlap(box, item.shape)) return true;
                 results[count++] = static_cast<Collider*>(item.owner);
                 return count < capacity;
               });
  return count;
}

int PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                          RaycastHit* results, int capacity, const glm::quat& orientation, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
  // NaN is refused here because std::max further down would not reliably filter it out. A negative
  // distance is accepted and counts as 0.
  if (results == nullptr || capacity <= 0 || !Finite(center) || !Finite(halfExtents) || !Finite(direction) ||
      std::isnan(maxDistance)) {
    return 0;
  }
  broad_.Refresh(stepCount_);
  const phys::WorldShape box = phys::MakeBox(center, AxesOf(orientation), glm::abs(halfExtents));
  const std::uint64_t bits = QueryBits(layerMask, triggers);
  const float len = glm::length(direction);
  const glm::vec3 dir = len > 1e-12f ? direction / len : glm::vec3(0);
  // A zero direction makes the reach 0 whatever maxDistance is, so the cast becomes an overlap
  // test at the start position.
  const float reach = len > 1e-12f ? std::max(maxDistance, 0.0f) : 0.0f;
  int count = 0;

  // Keeps the hits sorted by distance; once the buffer is full a farther hit is dropped.
  auto keep = [&](const RaycastHit& h) {
    if (count == capacity && h.distance >= results[count - 1].distance) return;
    // With room left the hit takes a new slot, otherwise it replaces the farthest one; the loop
    // then shifts larger distances up. With capacity 2 holding 1 and 4, a hit at 3 replaces the 4,
    // while a hit at 5 is dropped above.
    int at = count < capacity ? count++ : count - 1;
    while (at > 0 && results[at - 1].distance > h.distance) {
      results[at] = results[at - 1];
      --at;
    }
    results[at] = h;
  };

  if (reach <= 0) {
    broad_.Query(phys::ShapeBounds(box), bits, [&](const phys::BroadItem& item, bool) {
      if (!phys::Overlap(box, item.shape)) return true;
      RaycastHit h;
      h.collider = static_cast<Collider*>(item.owner);
      // An overlap has no point of impact, so the point on the collider closest to the box centre
      // stands in. The normal is the reversed direction, which is zero when no direction was
      // given.
      h.point = phys::ClosestPoint(item.shape, center);
      h.normal = -dir;
      h.distance = 0;
      keep(h);
      return true;
    });
    return count;
  }

  // The probe carries the extents of the box's bounds, so the broad phase finds what the whole box
  // may touch and not just what lies on the path of its centre.
  const phys::RayProbe probe(center, dir, phys::ShapeBounds(box).extents());
  broad_.Raycast(probe, bits, reach, [&](const phys::BroadItem& item, bool, float& limit) {
    phys::SweepHit s;
    if (!phys::Sweep(box, dir, limit, item.shape, s)) return true;
    RaycastHit h;
    h.collider = static_cast<Collider*>(item.owner);
    h.point = s.point;
    h.normal = s.startsInside ? -dir : s.normal;
    h.distance = s.startsInside ? 0.0f : s.distance;
    keep(h);
    // With the buffer full, nothing beyond its farthest hit can get in.
    if (count == capacity) limit = results[count - 1].distance;
    return true;
  });
  return count;
}

// ---- The step
// ----------------------------------------------------------------------------------------------

void PhysicsWorld::MarkMoved(Collider& collider) {
  // The flag lists a proxy once however often its object moves between steps.
  if (collider.world_ != this || collider.proxy_ < 0) return;
  const auto id = static_cast<std::uint32_t>(collider.proxy_);
  Proxy& p = proxies_[id];
  if (p.moved) return;
  p.moved = true;
  moved_.push_back(id);
}

void PhysicsWorld::SyncTransforms() {
  // Only what its objects reported as moved: the still world costs nothing per step.
  for (std::size_t i = 0; i < moved_.size(); ++i) {
    const std::uint32_t id = moved_[i];
    Proxy& p = proxies_[id];
    // Skips entries that were refreshed since they were listed, and slots whose collider was
    // removed, which also resets the flag.
    if (!p.moved || p.collider == nullptr) continue;
    RefreshProxy(id);
  }
  moved_.clear();
}

// The order matters: moved colliders are synced before bodies sweep against them, pairs are found
// from the final positions, and handlers run when the step's own lists are complete.
void PhysicsWorld::Simulate(float dt) {
  ++stepCount_;
  SyncTransforms();
  broad_.Refresh(stepCount_);
  // Cleared before the moves, which fill it again; FindPairs then merges it into the contacts.
  sweptContacts_.clear();
  // With a zero, negative or non-finite dt no body moves, but pairs are still compared and events
  // still go out.
  if (dt > 0 && std::isfinite(dt)) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) MoveBody(*bodies_[i], dt);
  }
  FindPairs();
  DeliverEvents();
}

// Moves one body by its requested position and, unless it is kinematic, its velocity. Solid
// colliders are first pushed out of overlaps and then swept with sliding. Everything is gathered
// in offset while the proxies keep their shapes from before the move, and the transform is set
// once at the end.
void PhysicsWorld::MoveBody(Rigidbody& body, float dt) {
  Transform& t = body.transform();
  if (body.hasMoveRotation_) {
    // Turning is not swept: a body that turns into something is pushed out of it below.
    body.hasMoveRotation_ = false;
    const float len = glm::length(body.moveRotation_);
    if (len > 1e-12f && std::isfinite(len)) {
      t.SetRotation(body.moveRotation_ / len);
      // The sweep below reads the proxies' shapes, so they have to match the new rotation first.
      for (int id : body.proxies_) RefreshProxy(static_cast<std::uint32_t>(id));
    }
  }
  const glm::vec3 start = t.position();
  glm::vec3 target = body.hasMovePosition_ ? body.movePosition_ : start;
  // A position request counts for one step only, whether or not the body gets there.
  body.hasMovePosition_ = false;
  if (!body.isKinematic_) {
    const glm::vec3 gravity = body.useGravity_ ? gravity_ : glm::vec3(0);
    // Velocity is updated before it is used, so this step's acceleration already affects the move.
    // From rest with a gravity of -10 and a dt of 0.02, velocity becomes -0.2 and the move -0.004.
    // Velocity changes are added whole, accelerations scaled by dt.
    body.velocity_ += body.velocityChange_ + (gravity + body.acceleration_) * dt;
    if (!Finite(body.velocity_)) body.velocity_ = glm::vec3(0);
    target += body.velocity_ * dt;
  }
  // Cleared for kinematic bodies too, so forces added meanwhile do not burst out when the body
  // stops being kinematic.
  body.acceleration_ = glm::vec3(0);
  body.velocityChange_ = glm::vec3(0);
  // A non-finite request would poison the body and the broad phase: the body stays.
  if (!Finite(target)) target = start;

  stepNormals_.clear();
  glm::vec3 offset(0);
  bool solid = false;
  // One solid collider is enough for the body to be swept. A body with only triggers, or with no
  // colliders, moves freely.
  for (int id : body.proxies_) solid = solid || !proxies_[static_cast<std::size_t>(id)].trigger;
  glm::vec3 remaining = target - start;
  if (!solid) {
    offset = remaining;
  } else {
    Depenetrate(body, offset);
    glm::vec3 previousNormal(0);
    for (int slide = 0; slide < kMaxSlides; ++slide) {
      const float len = glm::length(remaining);
      if (len < 1e-7f) break;
      const glm::vec3 dir = remaining / len;
      BodyHit hit;
      if (!SweepBody(body, offset, dir, len, hit)) {
        offset += remaining;
        break;
      }
      // Stops a skin width short of the surface, so that the next sweep does not start in touch
      // with it. A hit closer than the skin gives 0 and never a step backwards.
      const float travel = std::max(hit.distance - kSkinWidth, 0.0f);
      offset += dir * travel;
      stepNormals_.push_back(hit.normal);
      // Turned to point towards the lower id, the same convention FindPairs uses for its contacts.
      glm::vec3 n = hit.self < hit.other ? hit.normal : -hit.normal;
      sweptContacts_.push_back({PairKey(hit.self, hit.other), hit.point, n});
      // The rest of the move goes along the surface (and along the crease of two surfaces).
      glm::vec3 rest = dir * (len - travel);
      const float into = glm::dot(rest, hit.normal);
      // Removes the part that goes into the surface: a rest of (1, -1, 0) on a floor with normal
      // (0, 1, 0) has an into of -1 and becomes (1, 0, 0).
      if (into < 0) rest -= hit.normal * into;
      // Sliding along the new surface may lead back into the previous one, and the body would
      // bounce between the two. Only the part along their common edge is kept: for normals (1, 0,
      // 0) and (0, 1, 0) the crease is the z axis, so (-1, 0, 2) becomes (0, 0, 2). Nearly
      // parallel normals have no usable crease, and the move ends.
      if (slide > 0 && glm::dot(rest, previousNormal) < 0) {
        glm::vec3 crease = glm::cross(previousNormal, hit.normal);
        const float c2 = glm::dot(crease, crease);
        rest = c2 > 1e-8f ? crease * (glm::dot(rest, crease) / c2) : glm::vec3(0);
      }
      previousNormal = hit.normal;
      remaining = rest;
    }
  }

  if (offset != glm::vec3(0)) {
    t.SetPosition(start + offset);
    // Refreshed at once, so that bodies later in this step sweep against the new place and
    // FindPairs sees it.
    for (int id : body.proxies_) RefreshProxy(static_cast<std::uint32_t>(id));
  }
  if (!body.isKinematic_) {
    for (const glm::vec3& n : stepNormals_) {
      const float vn = glm::dot(body.velocity_, n);
      // Drops only the speed into a surface: (3, -2, 0) on a floor becomes (3, 0, 0), while motion
      // away from it is kept. Without this, gravity would build up speed in a resting body.
      if (vn < 0) body.velocity_ -= n * vn;
    }
  }
}

// Pushes the body's solid colliders out of what they overlap by adding to offset. Leaving one
// collider may push into another, so it repeats until a pass pushes nothing or the passes run out.
// The normals go to stepNormals_, so the velocity into those surfaces is removed as well.
void PhysicsWorld::Depenetrate(Rigidbody& body, glm::vec3& offset) {
  for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
    bool pushed = false;
    for (int id : body.proxies_) {
      const Proxy& self = proxies_[static_cast<std::size_t>(id)];
      if (self.trigger) continue;
      phys::WorldShape moved = self.shape;
      moved.center += offset;
      const Bounds box = phys::ShapeBounds(moved);
      // The 32-bit mask leaves the trigger half zero, so only solid colliders push. An item
      // reported as still is not looked up in proxies_, as it cannot belong to this body.
      broad_.Query(box, collisionMasks_[self.layer], [&](const phys::BroadItem& other, bool still) {
        if (!still && proxies_[other.id].body == &body) return true;
        // Built again for each candidate, because an earlier one in the same query may already
        // have changed offset.
        phys::WorldShape now = self.shape;
        now.center += offset;
        glm::vec3 n;
        float depth;
        if (phys::Penetration(now, other.shape, n, depth) && depth > kMinPenetration) {
          offset += n * depth;
          stepNormals_.push_back(n);
          pushed = true;
        }
        return true;
      });
    }
    if (!pushed) break;
  }
}

// Finds the first hit of all the body's solid colliders along dir. The best distance carries over
// from one collider to the next, so later ones are swept only as far as the nearest hit so far.
bool PhysicsWorld::SweepBody(Rigidbody& body, const glm::vec3& offset, const glm::vec3& dir, float distance,
                             BodyHit& hit) {
  bool found = false;
  float best = distance;
  for (int id : body.proxies_) {
    const Proxy& self = proxies_[static_cast<std::size_t>(id)];
    if (self.trigger) continue;
    phys::WorldShape moved = self.shape;
    // The proxies still hold the shapes from before the move, so what was travelled so far has to
    // be added.
    moved.center += offset;
    const phys::RayProbe probe(moved.center, dir, phys::ShapeBounds(moved).extents());
    broad_.Raycast(probe, collisionMasks_[self.layer], best,
                   [&](const phys::BroadItem& other, bool still, float& limit) {
                     if (!still && proxies_[other.id].body == &body) return true;
                     phys::SweepHit s;
                     if (!phys::Sweep(moved, dir, limit, other.shape, s)) return true;
                     if (s.startsInside) {
                       if (glm::dot(dir, s.normal) >= phys::kAlongSurface)
                         return true;  // moving out of it, or along it
                       // Moving further in from an overlap blocks at once. Ignoring overlaps that
                       // the motion leaves or follows is what lets a touching body get away or
                       // slide.
                       s.distance = 0;
                     }
                     // The first hit is taken even at exactly the full distance; after that only a
                     // nearer one replaces it.
                     if (!found || s.distance < best) {
                       found = true;
                       best = s.distance;
                       limit = best;
                       hit = {s.distance, s.normal, s.point, static_cast<std::uint32_t>(id), other.id};
                     }
                     return true;
                   });
  }
  return found;
}

// Collects the pairs that touch now, starting from bodies only, so two colliders without a body
// never form a pair. Comparing the sorted result with the last step's gives the events.
void PhysicsWorld::FindPairs() {
  nextTriggers_.clear();
  nextContacts_.clear();
  for (Rigidbody* body : bodies_) {
    for (int selfId : body->proxies_) {
      const auto id = static_cast<std::uint32_t>(selfId);
      const Proxy& self = proxies_[id];
      const std::uint64_t mask = collisionMasks_[self.layer];
      // Widened by the distance at which an existing contact still holds; a smaller margin would
      // lose such pairs before the gap test.
      const Bounds box = self.bounds.Expanded(glm::vec3(2 * kContactOffset));
      // The mask is repeated in the high half, so triggers are found as well, under the same layer
      // rules as solid colliders.
      broad_.Query(box, mask | (mask << 32), [&](const phys::BroadItem& item, bool still) {
        const std::uint32_t other = item.id;
        const phys::WorldShape& shape = item.shape;
        const Proxy& o = proxies_[other];
        if (!still && o.body == body) return true;
        const std::uint64_t key = PairKey(id, other);
        if (self.trigger || o.trigger) {
          // Triggers need a real overlap and get no contact margin.
          if (phys::Overlap(self.shape, shape)) nextTriggers_.push_back(key);
          return true;
        }
        // A contact holds until the gap is twice the contact offset, so that it does not flicker.
        const bool touching =
            std::binary_search(contactPairs_.begin(), contactPairs_.end(), ContactPair{key, {}, {}},
                               [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
        glm::vec3 pa, pb;
        const float gap = phys::Distance(self.shape, shape, pa, pb);
        // At a gap of 1.5 times kContactOffset, a pair that touched in the last step goes on,
        // while a new one does not begin yet.
        if (gap > (touching ? 2 : 1) * kContactOffset) return true;
        glm::vec3 n(0, 1, 0);
        float depth;
        // The direction between the closest points is usable only across a real gap; at almost
        // zero, normalising would give noise or NaN. Penetration supplies the normal then, and
        // straight up is the last resort.
        if (gap > 1e-6f) {
          n = glm::normalize(pa - pb);
        } else if (!phys::Penetration(self.shape, shape, n, depth)) {
          n = glm::vec3(0, 1, 0);
        }
        nextContacts_.push_back({key, (pa + pb) * 0.5f, id < other ? n : -n});
        return true;
      });
    }
  }
  // Adds what the sweeps ran into, so a body that hit something and slid away within the step
  // still reports the collision.
  nextContacts_.insert(nextContacts_.end(), sweptContacts_.begin(), sweptContacts_.end());
  std::sort(nextTriggers_.begin(), nextTriggers_.end());
  // Two bodies that touch each find the pair from their own side, and a body with several slides
  // may hit the same collider twice. Each key must stay once, or its event would be sent twice.
  nextTriggers_.erase(std::unique(nextTriggers_.begin(), nextTriggers_.end()), nextTriggers_.end());
  auto byKey = [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; };
  std::sort(nextContacts_.begin(), nextContacts_.end(), byKey);  // (a stable sort would allocate)
  nextContacts_.erase(std::unique(nextContacts_.begin(), nextContacts_.end(),
                                  [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
                      nextContacts_.end());

  // Trigger pairs: enters for the new, exits for the gone.
  mergedTriggers_.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  // Walks both sorted lists together. With old keys 2 and 5 and new keys 5 and 9, 2 gets an exit,
  // 5 keeps its announced flags and 9 gets an enter.
  while (i < triggerPairs_.size() || j < nextTriggers_.size()) {
    if (j == nextTriggers_.size() || (i < triggerPairs_.size() && triggerPairs_[i].key < nextTriggers_[j])) {
      const TriggerPair& gone = triggerPairs_[i++];
      if (gone.announcedA || gone.announcedB) {
        QueueEvent(EventKind::TriggerExit, gone.key, glm::vec3(0), glm::vec3(0), gone.announcedA,
                   gone.announcedB);
      }
    } else if (i == triggerPairs_.size() || nextTriggers_[j] < triggerPairs_[i].key) {
      // Both sides start as not announced; DeliverEvents sets each flag just before it tells that
      // side.
      mergedTriggers_.push_back({nextTriggers_[j], false, false});
      QueueEvent(EventKind::TriggerEnter, nextTriggers_[j], glm::vec3(0), glm::vec3(0));
      ++j;
    } else {
      mergedTriggers_.push_back(triggerPairs_[i]);
      ++i;
      ++j;
    }
  }
  triggerPairs_.swap(mergedTriggers_);

  // Contacts: enters for the new.
  i = 0;
  for (const ContactPair& c : nextContacts_) {
    while (i < contactPairs_.size() && contactPairs_[i].key < c.key) ++i;
    if (i < contactPairs_.size() && contactPairs_[i].key == c.key) continue;
    QueueEvent(EventKind::CollisionEnter, c.key, c.point, c.normal);
  }
  // The new list is sorted and free of duplicates, which the binary search in the next step relies
  // on.
  contactPairs_.swap(nextContacts_);
}

void PhysicsWorld::QueueEvent(EventKind kind, std::uint64_t key, const glm::vec3& point,
                              const glm::vec3& normal, bool toA, bool toB) {
  PendingEvent e;
  e.kind = kind;
  e.key = key;
  // Colliders are resolved from the key now, while the ids are still valid; by the time of
  // delivery a slot may belong to another collider.
  e.a = proxies_[static_cast<std::uint32_t>(key >> 32)].collider;
  e.b = proxies_[static_cast<std::uint32_t>(key)].collider;
  e.point = point;
  e.normal = normal;
  e.toA = toA;
  e.toB = toB;
  events_.push_back(std::move(e));
}

// Relies on triggerPairs_ being sorted by key. The pointer holds only until the list changes, so
// it has to be looked up again after a handler has run.
PhysicsWorld::TriggerPair* PhysicsWorld::FindTriggerPair(std::uint64_t key) {
  auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), key,
                             [](const TriggerPair& p, std::uint64_t k) { return p.key < k; });
  return it != triggerPairs_.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::DeliverEvents() {
  // A handler that runs a step itself leaves its events to the delivery in progress.
  if (events_.empty() || delivering_.size() > 0) return;
  delivering_.swap(events_);
  // Emptied however the delivery ends, a throwing handler included, so that later steps deliver again.
  struct Done {
    std::vector<PendingEvent>& batch;
    ~Done() { batch.clear(); }
  } done{delivering_};
  for (std::size_t k = 0; k < delivering_.size(); ++k) {
    const PendingEvent e = delivering_[k];
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    // An event is dropped when either collider is gone by now.
    if (a == nullptr || b == nullptr) continue;
    switch (e.kind) {
      case EventKind::TriggerEnter: {
        // Each side is told only while the pair still stands: an earlier handler may have ended it.
        TriggerPair* pair = FindTriggerPair(e.key);
        if (pair == nullptr || pair->announcedA) break;
        // Set before the call, so that if the handler removes a collider, RemoveCollider sees this
        // side as told and sends it the exit.
        pair->announcedA = true;
        Deliver(e.kind, *a, a->attachedRigidbody(), *b, e.point, e.normal);
        pair = FindTriggerPair(e.key);
        if (pair == nullptr || pair->announcedB || e.a.Get() == nullptr || e.b.Get() == nullptr) break;
        pair->announcedB = true;
        Deliver(e.kind, *b, b->attachedRigidbody(), *a, e.point, -e.normal);
        break;
      }
      case EventKind::TriggerExit:
        if (e.toA) Deliver(e.kind, *a, a->attachedRigidbody(), *b, e.point, e.normal);
        if (e.toB && e.a.Get() != nullptr && e.b.Get() != nullptr) {
          Deliver(e.kind, *b, b->attachedRigidbody(), *a, e.point, -e.normal);
        }
        break;
      case EventKind::CollisionEnter:
        // Both colliders must still be registered here, for an earlier handler may have disabled
        // or moved one. The same check is repeated before the second side is told.
        if (a->world_ != this || b->world_ != this) break;
        Deliver(e.kind, *a, a->attachedRigidbody(), *b, e.point, e.normal);
        if (e.a.Get() == nullptr || e.b.Get() == nullptr || a->world_ != this || b->world_ != this) break;
        Deliver(e.kind, *b, b->attachedRigidbody(), *a, e.point, -e.normal);
        break;
    }
  }
  delivering_.clear();
  // Keep both buffers' capacity; events queued by a step run from a handler wait for the next delivery.
  if (events_.empty()) events_.swap(delivering_);
}

// Calls every component on the receiver's object, then those on its body's object if that is a
// different one, so a script beside the Rigidbody hears about colliders on child objects.
void PhysicsWorld::Deliver(EventKind kind, Collider& receiver, Rigidbody* receiverBody, Collider& other,
                           const glm::vec3& point, const glm::vec3& normal) {
  Ref<GameObject> objects[2] = {&receiver.gameObject(), nullptr};
  if (receiverBody != nullptr && &receiverBody->gameObject() != &receiver.gameObject()) {
    objects[1] = &receiverBody->gameObject();
  }
  const Ref<Collider> otherRef = &other;
  const Collision collision{&other, point, normal};
  // Deliveries do not nest (DeliverEvents returns while one runs): one list, kept between them.
  std::vector<Ref<Component>>& targets = deliverTargets_;
  for (const Ref<GameObject>& objectRef : objects) {
    GameObject* object = objectRef.Get();
    if (object == nullptr || !object->activeInHierarchy()) continue;
    targets.clear();
    // Handlers may add or remove components, so the loop runs over a copy of references.
    // Components added meanwhile are not called for this event, and destroyed ones are skipped.
    for (const auto& c : object->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets) {
      Component* c = target.Get();
      if (c == nullptr || otherRef.Get() == nullptr || objectRef.Get() == nullptr) continue;
      // A handler that deactivates the object ends the delivery to its remaining components; the
      // body's object is still tried.
      if (!objectRef.Get()->activeInHierarchy()) break;
      switch (kind) {
        case EventKind::TriggerEnter:
          c->OnTriggerEnter(other);
          break;
        case EventKind::TriggerExit:
          c->OnTriggerExit(other);
          break;
        case EventKind::CollisionEnter:
          c->OnCollisionEnter(collision);
          break;
      }
    }
  }
}

}  // namespace engine
