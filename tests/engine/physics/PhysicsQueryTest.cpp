/*
 * Places colliders of known size in a small scene and checks ray casts, overlap queries and box
 * casts against distances and counts worked out by hand. Every test builds its own TestScene, so
 * no colliders carry over from one to the next. Many tests loop over a table of rows that pair a
 * query just touching a shape with one just missing it. A pose changed after its collider was
 * added is seen only after a Step or SyncTransforms, which is why some tests step before they ask.
 * The last test goes through the static Physics functions, which find the world by way of the
 * living runtime.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTestScene.h"

using namespace engine;
using physics_test::TestScene;

namespace {

// Half of this times the corner radius is a hexagon's apothem, the distance from its centre to a
// side: 1.5 gives 1.299.
constexpr float kRoot3 = 1.7320508f;
const glm::vec3 kDown(0, -1, 0);

int Walkable() {
  return LayerMask::GetMask({"Walkable"});
}

}  // namespace

// A hexagonal tile of corner radius 1.5 and height 2 centred at (2, 1, -3): its top is at y = 2.
TEST(PhysicsRaycast, GrazesHexPrismEdgesAndCorners) {
  TestScene t;
  const glm::vec3 c(2, 1, -3);
  const float r = 1.5f;
  // About 1.299, so the sides lie 0.2 nearer the centre than the corners do.
  const float apothem = r * kRoot3 / 2;
  // Flat-topped, the default: two corners lie on the x axis at c.x - 1.5 and c.x + 1.5, and two
  // sides face +z and -z.
  t.Hex("flat", c, r, 2);
  // Off every line the cases cast along.
  const glm::vec3 c2 = c + glm::vec3(20, 0, 20);
  t.Hex("pointy", c2, r, 2, "Walkable", HexPrismCollider::Orientation::PointyTop);
  // It points 30 degrees from +x towards +z and has unit length (0.75 + 0.25 = 1), so multiplying
  // it by a number gives a distance straight out from the side.
  const glm::vec3 sideNormal(kRoot3 / 2, 0, 0.5f);  // of the side between the corners at 0 and 60 degrees
  // The mean of the corners at 0 degrees (1, 0) and 60 degrees (0.5, 0.866), scaled by r.
  const glm::vec3 edgeMiddle = c + r * glm::vec3(0.75f, 0, kRoot3 / 4);

  struct Case {
    const char* what;
    glm::vec3 origin;
    glm::vec3 direction;
    bool hits;
    float distance;
  };
  // Most rows come in pairs 1e-4 apart: exact contact with an edge or corner counts as a hit, a
  // hair outside does not. A start 9 above the centre is 8 above the top. The side facing +z runs
  // from x = -0.75 to 0.75, so a ray in its plane from x = -5 enters after 4.25. A ray starting
  // inside a prism reports nothing. On the pointy tile x = 1.45 is already outside, since its
  // apothem is 1.299.
  const Case cases[] = {
      {"down onto a corner", c + glm::vec3(r, 9, 0), kDown, true, 8},
      {"down just outside a corner", c + glm::vec3(r + 1e-4f, 9, 0), kDown, false, 0},
      {"down onto the middle of a top edge", edgeMiddle + glm::vec3(0, 9, 0), kDown, true, 8},
      {"down just outside a top edge", edgeMiddle + sideNormal * 1e-4f + glm::vec3(0, 9, 0), kDown, false, 0},
      {"along a side face, in its plane", c + glm::vec3(-5, 0, apothem), {1, 0, 0}, true, 5 - r / 2},
      {"along a side face, just off it", c + glm::vec3(-5, 0, apothem + 1e-4f), {1, 0, 0}, false, 0},
      {"past a vertical edge, touching it", c + glm::vec3(r, 0, -5), {0, 0, 1}, true, 5},
      {"past a vertical edge, missing it", c + glm::vec3(r + 1e-4f, 0, -5), {0, 0, 1}, false, 0},
      // Up and across, so that the line touches the prism only at the corner.
      {"diagonally onto a top corner", c + glm::vec3(r + 3, -2, 0), glm::vec3(-1, 1, 0), true,
       3 * std::sqrt(2.0f)},
      {"diagonally past a top corner", c + glm::vec3(r + 3 + 1e-4f, -2, 0), glm::vec3(-1, 1, 0), false, 0},
      {"square onto a side face", c + sideNormal * 5.0f, -sideNormal, true, 5 - apothem},
      {"up into the bottom", c + glm::vec3(0, -3, 0), {0, 1, 0}, true, 2},
      {"from inside", c, kDown, false, 0},
      {"pointy: down onto the +z corner", c2 + glm::vec3(0, 9, r), kDown, true, 8},
      {"pointy: down just outside the +z corner", c2 + glm::vec3(0, 9, r + 1e-4f), kDown, false, 0},
      {"pointy: down where a flat-topped corner would be", c2 + glm::vec3(r - 0.05f, 9, 0), kDown, false, 0},
      {"pointy: down onto the flat +x side", c2 + glm::vec3(apothem, 9, 0), kDown, true, 8},
  };
  for (const Case& k : cases) {
    RaycastHit hit;
    bool hits = t.world.Raycast(k.origin, k.direction, hit, PhysicsWorld::kInfinity, Walkable());
    EXPECT_EQ(hits, k.hits) << k.what;
    // A wrong answer has been reported just above; the distance is compared only where a hit was
    // both expected and found.
    if (hits && k.hits) {
      EXPECT_NEAR(hit.distance, k.distance, 1e-4f) << k.what;
      // The diagonal rows pass directions of length 1.414, so the direction is normalized before
      // the distance is applied to it.
      EXPECT_NEAR(glm::length(hit.point - (k.origin + glm::normalize(k.direction) * hit.distance)), 0, 1e-4f);
    }
  }

  RaycastHit hit;
  ASSERT_TRUE(t.world.Raycast(c + sideNormal * 5.0f, -sideNormal, hit));
  // The normal points out of the face, back towards the ray's origin.
  EXPECT_NEAR(glm::dot(hit.normal, sideNormal), 1, 1e-5f);
  ASSERT_TRUE(t.world.Raycast(c + glm::vec3(0, 9, 0), kDown, hit));
  EXPECT_NEAR(hit.normal.y, 1, 1e-6f);
  EXPECT_EQ(hit.collider->gameObject().name(), "flat");
}

TEST(PhysicsRaycast, NearestHitWithinDistanceAndOnlyTheMaskedLayers) {
  TestScene t;
  t.Hex("ground", {0, -1, 0}, 2, 2);                                 // top at 0
  t.Box("rock", {0, 0.5f, 0}, glm::vec3(1), "Interactable");         // top at 1
  t.Sphere("zone", {0, 3, 0}, 0.5f, "Default")->SetIsTrigger(true);  // from 2.5 to 3.5
  struct Case {
    const char* what;
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
  };
  // Seen from y = 10, the zone's top is 6.5 away, the rock's 9 and the ground's 10. Hence the zone
  // wins once triggers count, and a limit of exactly 9 still reaches the rock. The zone is on
  // Default, so the walkable and interactable masks drop it whatever the trigger setting.
  const Case cases[] = {
      {"everything but triggers", LayerMask::kAllLayers, QueryTriggerInteraction::Ignore, 100, "rock"},
      {"triggers too", LayerMask::kAllLayers, QueryTriggerInteraction::Collide, 100, "zone"},
      {"walkable only", Walkable(), QueryTriggerInteraction::Collide, 100, "ground"},
      {"interactable only", LayerMask::GetMask({"Interactable"}), QueryTriggerInteraction::Ignore, 100,
       "rock"},
      {"short of the rock", LayerMask::kAllLayers, QueryTriggerInteraction::Ignore, 8.99f, nullptr},
      {"reaching the rock", LayerMask::kAllLayers, QueryTriggerInteraction::Ignore, 9.0f, "rock"},
      {"no layer", 0, QueryTriggerInteraction::Collide, 100, nullptr},
  };
  for (const Case& k : cases) {
    RaycastHit hit;
    bool hits = t.world.Raycast({0, 10, 0}, kDown, hit, k.maxDistance, k.mask, k.triggers);
    // Has to end the test on a mismatch: an unexpected hit would otherwise compare a name with a
    // null k.expected.
    ASSERT_EQ(hits, k.expected != nullptr) << k.what;
    if (hits) {
      EXPECT_EQ(hit.collider->gameObject().name(), k.expected) << k.what;
    }
  }
}

TEST(PhysicsRaycast, RejectsDegenerateInput) {
  TestScene t;
  t.Box("box", {0, 0, 0}, glm::vec3(1));
  const float nan = std::nanf("");
  RaycastHit hit;
  // A marker that a real hit could not leave, as the box's top is 4.5 below the rays' start. It
  // shows that a rejected cast does not write to hit.
  hit.distance = 42;
  EXPECT_FALSE(t.world.Raycast({0, 5, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(t.world.Raycast({0, 5, 0}, kDown, hit, -1));
  EXPECT_FALSE(t.world.Raycast({0, 5, 0}, kDown, hit, nan));
  EXPECT_FALSE(t.world.Raycast({nan, 5, 0}, kDown, hit));
  EXPECT_FALSE(t.world.Raycast({0, 5, 0}, {0, nan, 0}, hit));
  EXPECT_EQ(hit.distance, 42);  // untouched
  // A direction that is not unit length still measures distance in world units.
  ASSERT_TRUE(t.world.Raycast({0, 5, 0}, {0, -10, 0}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

TEST(PhysicsRaycast, SeesAllShapesAtTheirScaleAndRotation) {
  TestScene t;
  auto* scaled = t.Hex("scaled", {0, 0, 0}, 1, 1);
  // The mesh of sizes multiplies out per axis: radius 1 * 2 and height 1 * 3, which puts the top
  // at y = 1.5.
  scaled->transform().SetLocalScale({2, 3, 2});  // corner radius 2, height 3
  auto* tilted = t.Box("tilted", {10, 0, 0}, {2, 2, 2});
  tilted->transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
  auto* capsule = t.Object("capsule", {20, 0, 0})->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  // The height includes both round ends: along x the capsule spans 18 to 22, and the centres of
  // its ends are at 18.5 and 21.5.
  capsule->SetHeight(4);
  capsule->SetDirection(CapsuleCollider::Direction::X);
  t.Sphere("sphere", {30, 0, 0}, 1);
  // The scale and rotations were set after the colliders were added, so the world has to read the
  // poses before the casts.
  t.Step();
  struct Case {
    glm::vec3 origin;
    glm::vec3 direction;
    float distance;
  };
  // The tilted box's upper slope follows |x - 10| + |y| = 1.414, so 0.01 inside its corner the
  // surface is at y = 0.01. At x = 21.9 the ray is 0.4 from the centre of the capsule's end, where
  // the surface is sqrt(0.25 - 0.16) = 0.3 high: 10 - 0.3 = 9.7.
  const Case cases[] = {
      {{1.99f, 10, 0}, kDown, 8.5f},                          // scaled hex, near its corner
      {{10, 10, 0}, kDown, 10 - std::sqrt(2.0f)},             // box standing on an edge
      {{10 + std::sqrt(2.0f) - 0.01f, 10, 0}, kDown, 9.99f},  // box's side slope
      {{21.9f, 10, 0}, kDown, 9.7f},                          // capsule's round end
      {{20, 10, 0}, kDown, 9.5f},                             // capsule's side
      {{30, 0, -5}, {0, 0, 1}, 4},                            // sphere
  };
  for (const Case& k : cases) {
    RaycastHit hit;
    ASSERT_TRUE(t.world.Raycast(k.origin, k.direction, hit)) << k.origin.x;
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.origin.x;
  }
  RaycastHit hit;
  EXPECT_FALSE(t.world.Raycast({2.05f, 10, 0}, kDown, hit));   // past the scaled corner
  EXPECT_FALSE(t.world.Raycast({22.05f, 10, 0}, kDown, hit));  // past the capsule's end
}

TEST(PhysicsOverlap, ShapesAgainstEachKindOfCollider) {
  TestScene t;
  t.Hex("hex", {0, 0, 0}, 1, 1);  // apothem 0.866, top 0.5
  t.Box("box", {10, 0, 0}, glm::vec3(1));
  t.Sphere("sphere", {20, 0, 0}, 1);
  auto* capsule = t.Object("capsule", {30, 0, 0})->AddComponent<CapsuleCollider>();
  capsule->SetHeight(3);
  capsule->SetRadius(0.5f);
  auto* turned = t.Box("turned", {40, 0, 0}, {4, 1, 0.2f});
  // After the turn the box reaches 2 along z but only 0.1 along x.
  turned->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // long along z
  t.Step();
  struct Case {
    const char* what;
    glm::vec3 center;
    float radius;  // sphere query when > 0, else a box query
    glm::vec3 halfExtents;
    glm::quat orientation;
    const char* expected;
  };
  const glm::quat none(1, 0, 0, 0);
  const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  // The box corner is 0.2 away on each axis, or 0.346 in all, between the radii 0.35 and 0.34. A
  // box of half extent 0.5 turned by 45 degrees reaches 0.707 along x, so from 11.2 it gets to
  // 10.493, past the face at 10.5. The small box by the capsule's end overlaps its bounds, yet its
  // nearest corner is 0.537 from the end's centre, outside the radius of 0.5.
  const Case cases[] = {
      {"sphere touching a hex side", {0, 0, 0.866f + 0.3f}, 0.3001f, {}, none, "hex"},
      {"sphere short of a hex side", {0, 0, 0.866f + 0.3f}, 0.29f, {}, none, nullptr},
      {"sphere near a hex corner direction", {1.25f, 0, 0}, 0.26f, {}, none, "hex"},
      {"sphere above the hex", {0, 1, 0}, 0.49f, {}, none, nullptr},
      {"sphere onto the box corner", {10.7f, 0.7f, 0.7f}, 0.35f, {}, none, "box"},
      {"sphere short of the box corner", {10.7f, 0.7f, 0.7f}, 0.34f, {}, none, nullptr},
      {"sphere against the sphere", {21.9f, 0, 0}, 0.95f, {}, none, "sphere"},
      {"sphere past the capsule's end", {30, 1.6f + 0.5f, 0}, 0.49f, {}, none, nullptr},
      {"sphere onto the capsule's end", {30, 1.6f, 0}, 0.11f, {}, none, "capsule"},
      {"box beside the box", {11.1f, 0, 0}, 0, {0.5f, 0.5f, 0.5f}, none, nullptr},
      {"turned box reaches the box corner", {11.2f, 0, 0}, 0, {0.5f, 0.5f, 0.5f}, yaw45, "box"},
      {"box on the hex's flat side", {0, 0, 0.866f + 0.5f}, 0, {0.5f, 0.5f, 0.5f}, none, "hex"},
      {"box just off the hex's flat side", {0, 0, 0.866f + 0.501f}, 0, {0.5f, 0.5f, 0.5f}, none, nullptr},
      {"turned box reaching round the hex corner", {1.0f + 0.6f, 0, 0}, 0, {0.5f, 0.5f, 0.5f}, yaw45, "hex"},
      {"box at the capsule's side", {30.9f, 0, 0}, 0, {0.45f, 0.2f, 0.2f}, none, "capsule"},
      {"box past the capsule's rounded end", {30.45f, 1.45f, 0}, 0, {0.07f, 0.07f, 0.07f}, none, nullptr},
      {"box along the turned box", {40, 0, 1.9f}, 0, {0.15f, 0.2f, 0.15f}, none, "turned"},
      {"box where the unturned box would be", {41.9f, 0, 0}, 0, {0.15f, 0.2f, 0.15f}, none, nullptr},
  };
  for (const Case& k : cases) {
    std::array<Collider*, 4> found{};
    // A zero radius marks a box row; the orientation matters only there.
    int n = k.radius > 0 ? t.world.OverlapSphere(k.center, k.radius, found.data(), 4)
                         : t.world.OverlapBox(k.center, k.halfExtents, found.data(), 4, k.orientation);
    if (k.expected == nullptr) {
      EXPECT_EQ(n, 0) << k.what;
    } else {
      // Needed before found[0] is read: with no result the slot is still null.
      ASSERT_EQ(n, 1) << k.what;
      EXPECT_EQ(found[0]->gameObject().name(), k.expected) << k.what;
    }
  }
}

TEST(PhysicsOverlap, FillsAtMostTheCapacityAndFiltersLayersAndTriggers) {
  TestScene t;
  for (int i = 0; i < 10; ++i)
    t.Box("rock" + std::to_string(i), {i * 0.1f, 0, 0}, glm::vec3(0.5f), "Interactable");
  t.Box("wall", {0, 0, 0}, glm::vec3(0.5f), "Default");
  t.Box("zone", {0, 0, 0}, glm::vec3(3), "Interactable")->SetIsTrigger(true);
  // Never dereferenced. It differs from null, so even a null written past the capacity would show.
  Collider* sentinel = reinterpret_cast<Collider*>(0x1);
  std::array<Collider*, 8> buffer;
  struct Case {
    int capacity;
    int mask;
    QueryTriggerInteraction triggers;
    int expected;
  };
  const int interactable = LayerMask::GetMask({"Interactable"});
  // The capacity stays below the buffer's 8 slots, which leaves at least one slot to guard. The
  // count returned is what was stored, not what matched: 11 solid colliders match the first row,
  // but 5 fit.
  const Case cases[] = {
      {5, LayerMask::kAllLayers, QueryTriggerInteraction::Ignore, 5},
      {7, interactable, QueryTriggerInteraction::Ignore, 7},
      {7, LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore, 1},
      {0, LayerMask::kAllLayers, QueryTriggerInteraction::Ignore, 0},
      {7, LayerMask::GetMask({"Player"}), QueryTriggerInteraction::Collide, 0},
  };
  for (const Case& k : cases) {
    buffer.fill(sentinel);
    // The rocks' centres run from x = 0 to 0.9, so a query centred at 0.45 with reach 1 touches
    // them all.
    int n = t.world.OverlapSphere({0.45f, 0, 0}, 1, buffer.data(), k.capacity, k.mask, k.triggers);
    EXPECT_EQ(n, k.expected) << k.capacity;
    for (int i = k.capacity; i < 8; ++i) EXPECT_EQ(buffer[static_cast<std::size_t>(i)], sentinel);
    buffer.fill(sentinel);
    n = t.world.OverlapBox({0.45f, 0, 0}, glm::vec3(1), buffer.data(), k.capacity, glm::quat(1, 0, 0, 0),
                           k.mask, k.triggers);
    EXPECT_EQ(n, k.expected) << k.capacity;
    for (int i = k.capacity; i < 8; ++i) EXPECT_EQ(buffer[static_cast<std::size_t>(i)], sentinel);
  }
  // With triggers: 10 rocks + the zone among interactables, the wall on Default.
  std::array<Collider*, 16> all{};
  EXPECT_EQ(
      t.world.OverlapSphere({0.45f, 0, 0}, 1, all.data(), 16, interactable, QueryTriggerInteraction::Collide),
      11);
  // A null buffer yields 0 even though the capacity claims room for 16.
  EXPECT_EQ(t.world.OverlapSphere({0.45f, 0, 0}, 1, nullptr, 16), 0);
}

TEST(PhysicsBoxCast, ReportsEveryHitNearestFirstKeepingTheNearestWhenFull) {
  TestScene t;
  // Posts every 2 units along +x, starting at x = 3; a ground slab under the start.
  for (int i = 0; i < 6; ++i) t.Box("post" + std::to_string(i), {3.0f + 2 * i, 0, 0}, {0.2f, 2, 0.2f});
  t.Box("ground", {0, -1.5f, 0}, {2, 1, 2}, "Walkable");  // top at -1, the cast box reaches -1.1
  t.Box("beacon", {7, 0, 0}, glm::vec3(0.5f), "Interactable")->SetIsTrigger(true);
  const glm::vec3 half(0.3f, 0.1f, 0.3f);
  const glm::vec3 start(0, -1, 0);  // its lower face 0.1 below the ground's top: it starts inside

  std::array<RaycastHit, 16> hits{};
  int n = t.world.BoxCast(start, half, {1, 0, 0}, hits.data(), 16, glm::quat(1, 0, 0, 0), 10,
                          LayerMask::kAllLayers);
  // The ground at 0, then the posts at x = 3, 5, 7, 9 (face at x - 0.1, box front at 0.3): 2.6, 4.6, ...
  ASSERT_EQ(n, 5);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "ground");
  EXPECT_EQ(hits[0].distance, 0);
  // For a collider the box starts inside, the normal is the reverse of the cast direction, not
  // that of the ground's top face.
  EXPECT_EQ(hits[0].normal, glm::vec3(-1, 0, 0));
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(hits[static_cast<std::size_t>(i)].collider->gameObject().name(),
              "post" + std::to_string(i - 1));
    EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance, 2.6f + 2 * (i - 1), 1e-4f);
    EXPECT_NEAR(hits[static_cast<std::size_t>(i)].normal.x, -1, 1e-5f);
  }

  // A small buffer keeps the nearest.
  std::array<RaycastHit, 3> few{};
  // Raised by 0.5, the box clears the ground, so only posts are met. All six are within 100, but
  // the capacity is 2 and the third slot must stay empty.
  n = t.world.BoxCast(start + glm::vec3(0, 0.5f, 0), half, {1, 0, 0}, few.data(), 2, glm::quat(1, 0, 0, 0),
                      100);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(few[0].collider->gameObject().name(), "post0");
  EXPECT_EQ(few[1].collider->gameObject().name(), "post1");
  EXPECT_EQ(few[2].collider, nullptr);

  // Triggers on request; a zero direction reports what the box overlaps.
  n = t.world.BoxCast({5, 0, 0}, half, {1, 0, 0}, hits.data(), 16, glm::quat(1, 0, 0, 0), 3,
                      LayerMask::kAllLayers, QueryTriggerInteraction::Collide);
  // The box's front starts at 5.3: the beacon's face at 6.75 is 1.45 away and post2's at 6.9 is
  // 1.6. The post at x = 9 would need 3.6, over the limit of 3.
  ASSERT_EQ(n, 3);  // post1 (inside), beacon, post2
  EXPECT_EQ(hits[0].collider->gameObject().name(), "post1");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "beacon");
  // Unlike Raycast, which rejects a zero direction, BoxCast then acts as an overlap test at
  // distance 0.
  n = t.world.BoxCast({5, 0, 0}, half, {0, 0, 0}, hits.data(), 16, glm::quat(1, 0, 0, 0), 3);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(hits[0].distance, 0);

  // A turned box sweeps wider: 45 degrees about y reaches 0.42 to the side.
  const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  // Unturned, the box's side is at z = 0.2 and passes the posts, which end at z = 0.1; turned, it
  // reaches 0.076.
  n = t.world.BoxCast({0, 0, 0.5f}, half, {1, 0, 0}, hits.data(), 16, glm::quat(1, 0, 0, 0), 10);
  EXPECT_EQ(n, 0);
  n = t.world.BoxCast({0, 0, 0.5f}, half, {1, 0, 0}, hits.data(), 16, yaw45, 10);
  EXPECT_EQ(n, 4);
}

TEST(PhysicsQueries, SeeMovedCollidersAtTheirNewPlaceAfterAStep) {
  TestScene t;
  auto* rock = t.Box("rock", {0, 0, 0}, glm::vec3(1), "Interactable");
  // Directly below the rock, so a downward ray meets the tile as soon as the rock is really gone.
  auto* tile = t.Hex("tile", {0, -2, 0}, 1, 1);
  // Many still colliders, so that the moved ones leave a built static tree.
  for (int i = 0; i < 300; ++i) t.Box("far" + std::to_string(i), {100.0f + i, 0, 0}, glm::vec3(0.5f));
  t.Step();
  // Checks the premise: without a filled static tree the moves below would not test leaving it.
  ASSERT_GT(t.world.broadPhase().StaticTreeCount(), 300);

  RaycastHit hit;
  Collider* found[4];
  rock->transform().SetPosition({50, 0, 0});
  // Queries see the poses of the last step until the next one (or SyncTransforms).
  EXPECT_TRUE(t.world.Raycast({0, 5, 0}, kDown, hit) && hit.collider == rock);
  t.Step();
  EXPECT_TRUE(t.world.Raycast({0, 5, 0}, kDown, hit) && hit.collider == tile);
  EXPECT_TRUE(t.world.Raycast({50, 5, 0}, kDown, hit) && hit.collider == rock);
  EXPECT_EQ(t.world.OverlapSphere({50, 0, 0}, 0.1f, found, 4), 1);

  // Moving the parent moves the child's collider; SyncTransforms reads it at once.
  GameObject* holder = t.Object("holder", {0, 0, 0});
  // The holder is still at the origin here; moving it afterwards by 30 along z carries the tile
  // along.
  tile->transform().SetParent(&holder->transform());
  holder->transform().SetPosition({0, 0, 30});
  t.world.SyncTransforms();
  EXPECT_TRUE(t.world.Raycast({0, 5, 30}, kDown, hit) && hit.collider == tile);
  // Both have left the origin: the rock is at x = 50 and the tile at z = 30.
  EXPECT_FALSE(t.world.Raycast({0, 5, 0}, kDown, hit));

  // A layer change refiles the collider too; size changes take effect at once.
  rock->gameObject().SetLayer(LayerMask::NameToLayer("Walkable"));
  t.Step();
  EXPECT_TRUE(t.world.Raycast({50, 5, 0}, kDown, hit, 100, Walkable()));
  rock->SetSize({1, 4, 1});
  ASSERT_TRUE(t.world.Raycast({50, 5, 0}, kDown, hit));
  // The new height of 4 puts the top at y = 2, and 5 - 2 = 3, with no step in between.
  EXPECT_NEAR(hit.distance, 3, 1e-5f);

  // Disabled colliders and inactive objects are not found.
  rock->SetEnabled(false);
  // No step comes between these switches and the casts: enabling, disabling and deactivating show
  // in the very next query.
  EXPECT_FALSE(t.world.Raycast({50, 5, 0}, kDown, hit));
  rock->SetEnabled(true);
  EXPECT_TRUE(t.world.Raycast({50, 5, 0}, kDown, hit));
  rock->gameObject().SetActive(false);
  EXPECT_FALSE(t.world.Raycast({50, 5, 0}, kDown, hit));
  EXPECT_EQ(t.world.OverlapSphere({50, 0, 0}, 0.1f, found, 4), 0);
}

TEST(PhysicsQueries, StaticFacadeUsesTheCurrentRuntime) {
  // Declared outside the block because it is used again after the runtime is destroyed.
  RaycastHit hit;
  {
    // Constructing the scene's runtime is enough for the static functions to find its world;
    // nothing is registered by hand.
    TestScene t;
    t.Box("box", {0, 0, 0}, glm::vec3(1));
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, kDown, hit));
    Collider* found[2];
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, found, 2), 1);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, glm::vec3(1), found, 2), 1);
    RaycastHit hits[2];
    EXPECT_EQ(Physics::BoxCast({0, 5, 0}, glm::vec3(0.1f), kDown, hits, 2), 1);
  }
  // With the runtime gone there is no world, and a static cast reports a miss.
  EXPECT_EQ(Physics::World(), nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, kDown, hit));
}
