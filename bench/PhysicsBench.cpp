// The physics queries and step of the game, among 20,000 hexagonal tiles and 20,000 props, measured
// against Bullet's btCollisionWorld on the same scene with the same queries in the same run.
//
// The scene: a flat-topped hex grid of tiles (corner radius 1.5) whose tops rise in steps of 0.5, with one
// box (a tree or a rock) standing on each tile. The queries: a ray straight down from above onto the
// walkable tiles (the character's ground probe), a sphere of radius 2 and a box of about 1 unit at ground
// level (detection), a tool-sized box swept 2 units sideways (the swing), and one fixed step with 50
// characters walking among them. Each benchmark iteration is one query; the table at the end gives the
// median over the repetitions, ours over Bullet's.
//
//   physics_bench [--benchmark_filter=...]   (build in Release)
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr int kTiles = 20000;
constexpr float kTileRadius = 1.5f;
// 20,000 tiles in rows of 141 fill 141 rows and leave 119 tiles in a last, shorter one, so the map
// is close to square in tile counts.
constexpr int kColumns = 141;
// Must stay a power of two: the benchmarks wrap their counter with `& (kQueries - 1)`, so that
// 4096 comes back to 0.
constexpr int kQueries = 4096;  // query inputs, cycled
constexpr int kBodies = 50;
constexpr float kStep = 0.02f;
const float kSqrt3 = std::sqrt(3.0f);

struct TileSpec {
  // Half the height below `top`, because both engines place a prism by its middle.
  glm::vec3 center;  // of the prism
  float height;
  float top;
};
struct PropSpec {
  glm::vec3 center;
  glm::vec3 size;
  float yaw;
};
struct RayQuery {
  glm::vec3 origin;
};
// One form for three query lists: spheres leave yaw and direction at zero, boxes set the yaw, and
// sweeps set both. Angles are in radians about the vertical axis.
struct ShapeQuery {
  glm::vec3 center;
  float yaw;
  glm::vec3 direction;  // sweeps
};

// ---- The scene, built once and shared by both engines --------------------------------------------------

struct QuerySet {
  std::vector<TileSpec> tiles;
  std::vector<PropSpec> props;
  std::vector<RayQuery> rays;
  std::vector<ShapeQuery> spheres, boxes, sweeps;
  std::vector<glm::vec3> bodyStarts;
  std::vector<glm::vec3> bodyHeadings;
  // Starting the limits at 0 is correct only because tile 0 stands at x = 0, z = 0.
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

  QuerySet() {
    // A fixed seed repeats the same scene from run to run. Tiles, props, queries and walkers draw
    // from this one generator in turn, so one more draw anywhere changes everything after it.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < kTiles; ++i) {
      int q = i % kColumns;
      int r = i / kColumns;
      // Columns stand 2.25 apart and rows about 2.598 apart, with odd columns pushed half a row
      // along z. Tile 142 is column 1, row 1, so it lands at x = 2.25, z = 1.5 * 2.598 = 3.897.
      float x = 1.5f * kTileRadius * static_cast<float>(q);
      float z = kSqrt3 * kTileRadius * (static_cast<float>(r) + 0.5f * static_cast<float>(q & 1));
      int step = static_cast<int>(unit(rng) * 5);
      float top = 0.5f * static_cast<float>(step);
      // The height grows with the top, so prisms share a bottom at -2. A top of 1.5 gives height
      // 3.5 and centre -0.25, and -0.25 - 1.75 = -2. No gaps open between neighbours of different
      // height.
      float height = 2.0f + top;
      tiles.push_back({{x, top - height / 2, z}, height, top});
      minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
      // One prop on each tile, standing on its top somewhere inside it.
      float angle = unit(rng) * 6.2831853f;
      // At most 0.9 from the tile's centre, while its flat sides are about 1.3 away, so the prop's
      // centre stays over its own tile even when a corner hangs out.
      float reach = unit(rng) * 0.6f * kTileRadius;
      glm::vec3 size(0.3f + 0.6f * unit(rng), 0.5f + 1.5f * unit(rng), 0.3f + 0.6f * unit(rng));
      props.push_back({{x + reach * std::cos(angle), top + size.y / 2, z + reach * std::sin(angle)},
                       size,
                       unit(rng) * 6.2831853f});
    }
    // Guesses the column from x, then looks at that column and its two neighbours, three rows in
    // each, and keeps the nearest centre. The search costs nine tiles at most instead of 20,000.
    // It returns 0 if no tile is near.
    auto groundAt = [&](float x, float z) {
      // The top of the nearest tile centre, good enough to place queries at ground level.
      float best = 1e30f, top = 0;
      int q = std::clamp(static_cast<int>(std::lround(x / (1.5f * kTileRadius))), 0, kColumns - 1);
      for (int dq = -1; dq <= 1; ++dq) {
        // At the map's edge clamping can visit one column twice, which is harmless because only a
        // strictly nearer tile replaces the best.
        int qq = std::clamp(q + dq, 0, kColumns - 1);
        float offset = 0.5f * static_cast<float>(qq & 1);
        // Takes the odd column's half-row shift off before rounding; without it the guessed row
        // could be one too far.
        int r = static_cast<int>(std::lround(z / (kSqrt3 * kTileRadius) - offset));
        for (int dr = -1; dr <= 1; ++dr) {
          int i = (r + dr) * kColumns + qq;
          // Since `qq` is below kColumns, a row of -1 gives a negative index and cannot wrap onto
          // another row's tile. The upper test also covers the places missing from the short last
          // row.
          if (i < 0 || i >= kTiles) continue;
          glm::vec3 c = tiles[static_cast<std::size_t>(i)].center;
          float d = (c.x - x) * (c.x - x) + (c.z - z) * (c.z - z);
          if (d < best) best = d, top = tiles[static_cast<std::size_t>(i)].top;
        }
      }
      return top;
    };
    // Picks a point at least 3 units inside the outermost tile centres, so that queries have tiles
    // around them.
    auto inside = [&]() {
      return glm::vec2(minX + 3 + unit(rng) * (maxX - minX - 6), minZ + 3 + unit(rng) * (maxZ - minZ - 6));
    };
    for (int i = 0; i < kQueries; ++i) {
      glm::vec2 p = inside();
      // From y = 50 a ray of length 100 ends at -50, well below the prisms' bottoms at -2.
      rays.push_back({{p.x, 50, p.y}});
      p = inside();
      spheres.push_back({{p.x, groundAt(p.x, p.y) + 0.5f, p.y}, 0, {}});
      p = inside();
      // The box is 0.5 high from its middle, so a centre 0.45 above the ground sinks it 0.05 into
      // the tile beneath.
      boxes.push_back({{p.x, groundAt(p.x, p.y) + 0.45f, p.y}, unit(rng) * 6.2831853f, {}});
      p = inside();
      float a = unit(rng) * 6.2831853f;
      // The tool reaches 1.0 down from its centre, so at 1.05 it clears the top used for its
      // height by 0.05. A neighbouring tile one step of 0.5 higher is in its way.
      sweeps.push_back({{p.x, groundAt(p.x, p.y) + 1.05f, p.y}, a, {std::cos(a), 0, std::sin(a)}});
    }
    for (int i = 0; i < kBodies; ++i) {
      glm::vec2 p = inside();
      // This is the walker's feet, not its middle; the engines each add the capsule's 0.9 offset
      // in their own way.
      bodyStarts.push_back({p.x, groundAt(p.x, p.y) + 0.005f, p.y});
      float a = unit(rng) * 6.2831853f;
      bodyHeadings.push_back({std::cos(a), 0, std::sin(a)});
    }
  }
};

// Built on the first call and then shared, so both engines get identical tiles, props, queries and
// walkers.
const QuerySet& Queries() {
  static QuerySet queries;
  return queries;
}

constexpr float kRayLength = 100;
constexpr float kSphereRadius = 2;
// Half sizes: the full box measures 1.2 x 1 x 1.
const glm::vec3 kBoxHalf(0.6f, 0.5f, 0.5f);
const glm::vec3 kSweepHalf(0.2f, 1.0f, 0.1f);  // the tool's box
constexpr float kSweepLength = 2;
constexpr float kBodySpeed = 5;  // units per second

glm::quat Yaw(float a) {
  return glm::angleAxis(a, glm::vec3(0, 1, 0));
}

// A heading that keeps a walker inside the map.
glm::vec3 Steer(const glm::vec3& p, glm::vec3 heading) {
  const QuerySet& s = Queries();
  // Turns a heading only when it points outward. A walker at minX + 4 with heading.x = -0.6 gets
  // 0.6, and in the next step, still inside the 5-unit margin, it keeps 0.6. Testing the position
  // alone would flip it back and forth at the edge.
  if ((p.x < s.minX + 5 && heading.x < 0) || (p.x > s.maxX - 5 && heading.x > 0)) heading.x = -heading.x;
  if ((p.z < s.minZ + 5 && heading.z < 0) || (p.z > s.maxZ - 5 && heading.z > 0)) heading.z = -heading.z;
  return heading;
}

// ---- Ours ----------------------------------------------------------------------------------------------

struct Ours {
  // Must stay the first member: `scene` and `world` are references taken from it while the object
  // is constructed.
  Runtime runtime;
  Scene& scene = runtime.CreateScene("bench");
  PhysicsWorld& world = runtime.System<PhysicsWorld>();
  // Gives a collider the same number that the Bullet side stores as its user index, which lets
  // PrintAgreement compare the tiles hit.
  std::unordered_map<const Collider*, int> index;  // tiles 0.., props kTiles..
  std::vector<Rigidbody*> bodies;
  std::vector<glm::vec3> headings;
  int walkable = LayerMask::GetMask({"Walkable"});

  Ours() {
    const QuerySet& s = Queries();
    for (int i = 0; i < kTiles; ++i) {
      const TileSpec& t = s.tiles[static_cast<std::size_t>(i)];
      GameObject* go = scene.CreateGameObject("tile");
      go->SetLayer(LayerMask::NameToLayer("Walkable"));
      go->transform().SetPosition(t.center);
      auto* hex = go->AddComponent<HexPrismCollider>();
      hex->SetRadius(kTileRadius);
      hex->SetHeight(t.height);
      index[hex] = i;
    }
    for (int i = 0; i < kTiles; ++i) {
      const PropSpec& p = s.props[static_cast<std::size_t>(i)];
      GameObject* go = scene.CreateGameObject("prop");
      go->SetLayer(LayerMask::NameToLayer("Interactable"));
      go->transform().SetPositionAndRotation(p.center, Yaw(p.yaw));
      auto* box = go->AddComponent<BoxCollider>();
      box->SetSize(p.size);
      index[box] = kTiles + i;
    }
    for (int i = 0; i < kBodies; ++i) {
      GameObject* go = scene.CreateGameObject("walker");
      go->SetLayer(LayerMask::NameToLayer("Player"));
      go->transform().SetPosition(s.bodyStarts[static_cast<std::size_t>(i)]);
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.4f);
      capsule->SetHeight(1.8f);
      // Lifts the 1.8-high capsule by half its height, so the object's position is at the walker's
      // feet.
      capsule->SetCenter({0, 0.9f, 0});
      auto* body = go->AddComponent<Rigidbody>();
      body->SetIsKinematic(true);
      bodies.push_back(body);
      headings.push_back(s.bodyHeadings[static_cast<std::size_t>(i)]);
    }
    // Done here, so the cost of that build falls outside the measured queries.
    world.Simulate(kStep);  // the first step builds the static tree
  }

  // Asks each walker to move 5 * 0.02 = 0.1 units along its heading, then runs one fixed step for
  // all of them. Headings have no vertical part, so the requested height is the present one.
  void Step() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      glm::vec3 p = bodies[i]->position();
      headings[i] = Steer(p, headings[i]);
      bodies[i]->MovePosition(p + headings[i] * (kBodySpeed * kStep));
    }
    world.Simulate(kStep);
  }
};

// ---- Bullet ----------------------------------------------------------------------------------------------

btVector3 Bt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
btTransform BtPose(const glm::vec3& p, float yaw) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(Bt(p));
  t.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
  return t;
}

// Gathers the distinct objects touching the probe. Bullet may report several contact points for
// one pair, so an object is added only if it is not in the list yet; otherwise the count would be
// of points. `found` must be set before the test runs.
struct AllOverlaps : btCollisionWorld::ContactResultCallback {
  std::vector<const btCollisionObject*>* found;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports points a little apart (within its contact threshold): only touching counts.
    if (point.getDistance() > 0) return 0;
    const btCollisionObject* other = b->getCollisionObject();
    if (std::find(found->begin(), found->end(), other) == found->end()) found->push_back(other);
    return 0;
  }
};

// Counts reported hits along the whole sweep rather than stopping at the nearest, to match a query
// that returns all it meets.
struct AllSweepHits : btCollisionWorld::ConvexResultCallback {
  int hits = 0;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    ++hits;
    return r.m_hitFraction;  // the closest fraction stays 1: every hit along the sweep is reported
  }
};

// Finds the first thing a walker would bump into, other than itself. The walker's own object is in
// the world and sits where its sweep starts, so without the test below it would block itself at
// once.
struct ClosestNotMe : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* me;
  ClosestNotMe(const btCollisionObject* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me(self) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Returning without calling the base class leaves the closest hit as it was.
    if (r.m_hitCollisionObject == me) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

struct Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btCollisionObject*> bodies;
  std::vector<glm::vec3> headings;
  btSphereShape sphere{kSphereRadius};
  btBoxShape box{Bt(kBoxHalf)};
  btBoxShape tool{Bt(kSweepHalf)};
  // Bullet's capsule height is the distance between the centres of its two round ends: 1.0 + 2 *
  // 0.4 gives the same 1.8 as on our side.
  btCapsuleShape capsule{0.4f, 1.0f};
  // Stays out of the world and is given a new shape and pose by each Overlap call, so two overlap
  // queries cannot run at the same time.
  btCollisionObject probe;
  // Kept between queries so that its storage is reused, and the timing is not spent on allocating
  // a list per query.
  std::vector<const btCollisionObject*> found;
  // One bit per kind, so that a mask can pick tiles alone for rays, or tiles and props for
  // overlaps and sweeps.
  static constexpr int kWalkable = 1 << 8, kInteractable = 1 << 9, kPlayer = 1 << 10;

  Bullet() {
    const QuerySet& s = Queries();
    world.setForceUpdateAllAabbs(false);        // the static world does not move: do not refit it every step
    // Floats work as exact keys here because the heights are whole steps of 0.5 (2, 2.5, 3 and so
    // on), which binary floats hold exactly.
    std::map<float, btConvexHullShape*> hulls;  // one hull per tile height
    for (int i = 0; i < kTiles; ++i) {
      const TileSpec& t = s.tiles[static_cast<std::size_t>(i)];
      // A reference into the map: a height seen for the first time gives null, and setting `hull`
      // below stores the new shape for later tiles.
      btConvexHullShape*& hull = hulls[t.height];
      if (hull == nullptr) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (int k = 0; k < 6; ++k) {
          // Corners are 60 degrees apart (in radians), starting on the x axis at distance 1.5.
          // That direction has to match the 2.25 column spacing along x for the tiles to meet side
          // to side.
          float a = 1.0471976f * static_cast<float>(k);
          for (float y : {-t.height / 2, t.height / 2}) {
            // The `false` puts off recomputing the bounds for each of the twelve points;
            // recalcLocalAabb does it once afterwards.
            shape->addPoint(btVector3(kTileRadius * std::cos(a), y, kTileRadius * std::sin(a)), false);
          }
        }
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        hull = shape.get();
        shapes.push_back(std::move(shape));
      }
      Add(hull, BtPose(t.center, 0), i, kWalkable, false);
    }
    for (int i = 0; i < kTiles; ++i) {
      const PropSpec& p = s.props[static_cast<std::size_t>(i)];
      // Bullet's box takes half sizes, while a PropSpec holds full ones.
      auto shape = std::make_unique<btBoxShape>(Bt(p.size * 0.5f));
      // The shape is passed on before the move on the next line, which leaves this pointer empty.
      Add(shape.get(), BtPose(p.center, p.yaw), kTiles + i, kInteractable, false);
      shapes.push_back(std::move(shape));
    }
    for (int i = 0; i < kBodies; ++i) {
      // Bullet centres the capsule on the object's origin, so the feet position is raised by half
      // of 1.8.
      glm::vec3 start = s.bodyStarts[static_cast<std::size_t>(i)] + glm::vec3(0, 0.9f, 0);
      // Index -1 keeps a walker from being taken for a tile or prop, whose numbers start at 0.
      bodies.push_back(Add(&capsule, BtPose(start, 0), -1, kPlayer, true));
      headings.push_back(s.bodyHeadings[static_cast<std::size_t>(i)]);
    }
    // Let the still objects settle into the broadphase's fixed tree and build both trees top-down.
    for (int k = 0; k < 4; ++k) world.performDiscreteCollisionDetection();
    broadphase.optimize();
    probe.setCollisionShape(&sphere);
  }

  // Creates one collision object, keeps ownership in `objects` and returns a plain pointer to it.
  // The pointer stays valid as the list grows, since only the unique_ptrs move.
  btCollisionObject* Add(btCollisionShape* shape, const btTransform& pose, int index, int group,
                         bool moving) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape);
    obj->setWorldTransform(pose);
    obj->setUserIndex(index);
    if (moving) {
      obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Walkers must stay active, so that each detection pass refreshes their bounds after they
      // have moved.
      obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
      obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      // Sleeping objects are passed over when bounds are refreshed, as forced updates are off.
      // Left active, the 40,000 still objects would be refitted in each step.
      obj->setActivationState(ISLAND_SLEEPING);
    }
    // Mask -1 accepts any group from the object's side, which leaves the choice to the query's own
    // mask.
    world.addCollisionObject(obj.get(), group, -1);
    btCollisionObject* raw = obj.get();
    objects.push_back(std::move(obj));
    return raw;
  }

  // Casts straight down against tiles only. On a miss it returns false and leaves `index` and
  // `distance` as the caller set them.
  bool Ray(const glm::vec3& origin, int& index, float& distance) {
    btVector3 from = Bt(origin);
    btVector3 to = Bt(origin + glm::vec3(0, -kRayLength, 0));
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = kWalkable;
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    index = cb.m_collisionObject->getUserIndex();
    // Bullet gives the hit as a share of the ray: from y = 50 onto a top at 1 the share is 0.49,
    // which makes 49 units.
    distance = cb.m_closestHitFraction * kRayLength;
    return true;
  }

  // Returns how many different tiles and props touch the shape. The list in `found` lasts only
  // until the next call, which clears it.
  int Overlap(btCollisionShape* shape, const glm::vec3& center, float yaw) {
    probe.setCollisionShape(shape);
    probe.setWorldTransform(BtPose(center, yaw));
    found.clear();
    AllOverlaps cb;
    cb.found = &found;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = kWalkable | kInteractable;
    world.contactTest(&probe, cb);
    return static_cast<int>(found.size());
  }

  int Sweep(const ShapeQuery& q) {
    AllSweepHits cb;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = kWalkable | kInteractable;
    // Both ends have the same yaw, so the tool slides without turning.
    world.convexSweepTest(&tool, BtPose(q.center, q.yaw),
                          BtPose(q.center + q.direction * kSweepLength, q.yaw), cb);
    return cb.hits;
  }

  void Step() {
    // Each walker sweeps its capsule to where it wants to be and stops at the first contact; then the
    // world's contacts are found.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      btTransform from = bodies[i]->getWorldTransform();
      btVector3 o = from.getOrigin();
      glm::vec3 p(o.x(), o.y(), o.z());
      headings[i] = Steer(p, headings[i]);
      btTransform to = from;
      to.setOrigin(Bt(p + headings[i] * (kBodySpeed * kStep)));
      ClosestNotMe cb(bodies[i], from.getOrigin(), to.getOrigin());
      cb.m_collisionFilterGroup = kPlayer;
      cb.m_collisionFilterMask = -1;
      world.convexSweepTest(&capsule, from, to, cb);
      // Stops a hundredth of the step before the contact, so the walker does not end up touching.
      // A hit at 0.5 of a 0.1-unit step moves it 0.049 units. Below 0.01 the result would be
      // negative and push it backwards, hence the limit at 0; with no hit it goes the full way.
      float f = cb.hasHit() ? std::max(0.0f, static_cast<float>(cb.m_closestHitFraction) - 0.01f) : 1.0f;
      btTransform next = from;
      next.setOrigin(from.getOrigin().lerp(to.getOrigin(), f));
      bodies[i]->setWorldTransform(next);
    }
    world.performDiscreteCollisionDetection();
  }
};

// Benchmark functions receive only a State, so they reach the two scenes through these pointers.
// main owns the scenes and sets both pointers before anything uses them.
Ours* g_ours = nullptr;
Bullet* g_bullet = nullptr;

// ---- Benchmarks ----------------------------------------------------------------------------------------

void OursRaycast(benchmark::State& state) {
  const auto& rays = Queries().rays;
  // Each run starts again at query 0, so both engines go through the same inputs in the same
  // order.
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += g_ours->world.Raycast(rays[i++ & (kQueries - 1)].origin, {0, -1, 0}, hit, kRayLength,
                                  g_ours->walkable);
    benchmark::DoNotOptimize(hit);
  }
  // The share of rays that hit, printed beside the time so that a fast result that finds nothing
  // stands out.
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BulletRaycast(benchmark::State& state) {
  const auto& rays = Queries().rays;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    int index = -1;
    float distance = 0;
    hits += g_bullet->Ray(rays[i++ & (kQueries - 1)].origin, index, distance);
    benchmark::DoNotOptimize(distance);
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void OursOverlapSphere(benchmark::State& state) {
  const auto& q = Queries().spheres;
  Collider* results[100];
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state)
    found += g_ours->world.OverlapSphere(q[i++ & (kQueries - 1)].center, kSphereRadius, results, 100);
  // Average number found per query; comparing it with Bullet's shows whether the two did similar
  // work.
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BulletOverlapSphere(benchmark::State& state) {
  const auto& q = Queries().spheres;
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) found += g_bullet->Overlap(&g_bullet->sphere, q[i++ & (kQueries - 1)].center, 0);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void OursOverlapBox(benchmark::State& state) {
  const auto& q = Queries().boxes;
  Collider* results[100];
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    const ShapeQuery& k = q[i++ & (kQueries - 1)];
    found += g_ours->world.OverlapBox(k.center, kBoxHalf, results, 100, Yaw(k.yaw));
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BulletOverlapBox(benchmark::State& state) {
  const auto& q = Queries().boxes;
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    const ShapeQuery& k = q[i++ & (kQueries - 1)];
    found += g_bullet->Overlap(&g_bullet->box, k.center, k.yaw);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void OursBoxCast(benchmark::State& state) {
  const auto& q = Queries().sweeps;
  RaycastHit results[50];
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    const ShapeQuery& k = q[i++ & (kQueries - 1)];
    found += g_ours->world.BoxCast(k.center, kSweepHalf, k.direction, results, 50, Yaw(k.yaw), kSweepLength,
                                   LayerMask::kAllLayers);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BulletBoxCast(benchmark::State& state) {
  const auto& q = Queries().sweeps;
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) found += g_bullet->Sweep(q[i++ & (kQueries - 1)]);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void OursStep(benchmark::State& state) {
  // Walkers carry on from where the last step left them, also across repetitions, so later ones
  // measure other positions.
  for (auto _ : state) g_ours->Step();
}

void BulletStep(benchmark::State& state) {
  for (auto _ : state) g_bullet->Step();
}

// Prints the usual console output and keeps the median of every benchmark for the comparison table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;  // nanoseconds
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the library hands over mean, median and others as separate runs; only the
      // median is kept.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        // The function name comes without the suffixes for repetitions and minimum time, so it
        // equals the name main registered. The time is in nanoseconds because main sets that unit.
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    // Passes the runs on, as otherwise nothing would reach the console.
    ConsoleReporter::ReportRuns(runs);
  }
};

// How far the two engines agree on the answers (Bullet's hulls carry a 4 cm collision margin).
void PrintAgreement() {
  const QuerySet& s = Queries();
  int same = 0, bothMiss = 0;
  double worst = 0;
  for (int i = 0; i < 1000; ++i) {
    RaycastHit hit;
    bool ours = g_ours->world.Raycast(s.rays[static_cast<std::size_t>(i)].origin, {0, -1, 0}, hit, kRayLength,
                                      g_ours->walkable);
    int index = -1;
    float distance = 0;
    bool bullet = g_bullet->Ray(s.rays[static_cast<std::size_t>(i)].origin, index, distance);
    if (!ours && !bullet) ++bothMiss;
    if (ours && bullet) {
      worst = std::max(worst, static_cast<double>(std::abs(hit.distance - distance)));
      // A ray that only one engine hits, or that hits different tiles, counts neither here nor in
      // `bothMiss`, so the two numbers may add up to less than 1,000.
      if (g_ours->index[hit.collider] == index) ++same;
    }
  }
  double ourSpheres = 0, bulletSpheres = 0, ourBoxes = 0, bulletBoxes = 0, ourSweeps = 0, bulletSweeps = 0;
  Collider* results[100];
  RaycastHit hits[50];
  for (int i = 0; i < 1000; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ourSpheres += g_ours->world.OverlapSphere(s.spheres[k].center, kSphereRadius, results, 100);
    bulletSpheres += g_bullet->Overlap(&g_bullet->sphere, s.spheres[k].center, 0);
    ourBoxes += g_ours->world.OverlapBox(s.boxes[k].center, kBoxHalf, results, 100, Yaw(s.boxes[k].yaw));
    bulletBoxes += g_bullet->Overlap(&g_bullet->box, s.boxes[k].center, s.boxes[k].yaw);
    ourSweeps += g_ours->world.BoxCast(s.sweeps[k].center, kSweepHalf, s.sweeps[k].direction, hits, 50,
                                       Yaw(s.sweeps[k].yaw), kSweepLength, LayerMask::kAllLayers);
    bulletSweeps += g_bullet->Sweep(s.sweeps[k]);
  }
  std::printf(
      "Agreement over 1000 queries each: rays hit the same tile %d times (both missed %d), largest "
      "distance difference %.3f\n",
      same, bothMiss, worst);
  std::printf("  found per query, ours / Bullet: sphere %.2f / %.2f, box %.2f / %.2f, sweep %.2f / %.2f\n\n",
              ourSpheres / 1000, bulletSpheres / 1000, ourBoxes / 1000, bulletBoxes / 1000, ourSweeps / 1000,
              bulletSweeps / 1000);
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetConsoleEnabled(false);
  // Takes the library's own options, such as the filter, out of the arguments before the
  // benchmarks are registered.
  benchmark::Initialize(&argc, argv);
  std::printf("Building the scene: %d hexagonal tiles, %d props, %d walkers...\n", kTiles, kTiles, kBodies);
  auto ours = std::make_unique<Ours>();
  auto bullet = std::make_unique<Bullet>();
  g_ours = ours.get();
  g_bullet = bullet.get();
  PrintAgreement();

  struct Pair {
    const char* name;
    void (*ours)(benchmark::State&);
    void (*bullet)(benchmark::State&);
  };
  const Pair pairs[] = {
      {"Raycast down", OursRaycast, BulletRaycast},
      {"OverlapSphere r=2", OursOverlapSphere, BulletOverlapSphere},
      {"OverlapBox ~1", OursOverlapBox, BulletOverlapBox},
      {"BoxCast 2 units", OursBoxCast, BulletBoxCast},
      {"Step, 50 walkers", OursStep, BulletStep},
  };
  for (const Pair& p : pairs) {
    for (int engine = 0; engine < 2; ++engine) {
      // The closing table looks medians up by these exact strings, so the prefixes here and there
      // must stay equal.
      std::string name = std::string(engine == 0 ? "Ours/" : "Bullet/") + p.name;
      // Five repetitions of at least 0.2 s each give the median something to choose from. The two
      // engines are registered one after the other for each query.
      benchmark::RegisterBenchmark(name.c_str(), engine == 0 ? p.ours : p.bullet)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true)
          ->MinTime(0.2)
          ->Unit(benchmark::kNanosecond);
    }
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-20s %14s %14s %10s\n", "median per query", "ours (ns)", "Bullet (ns)", "ours/Bullet");
  for (const Pair& p : pairs) {
    auto o = reporter.medians.find(std::string("Ours/") + p.name);
    auto b = reporter.medians.find(std::string("Bullet/") + p.name);
    // A benchmark left out by the filter has no median, and a ratio needs both, so its row is
    // dropped.
    if (o == reporter.medians.end() || b == reporter.medians.end()) continue;
    // A ratio below 1 means ours is faster: 50 ns against 100 ns prints 0.500.
    std::printf("%-20s %14.1f %14.1f %10.3f\n", p.name, o->second, b->second, o->second / b->second);
  }
  return 0;
}
