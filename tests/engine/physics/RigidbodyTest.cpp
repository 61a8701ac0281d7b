#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTestScene.h"

using namespace engine;
using physics_test::TestScene;

namespace {

struct ContactLog : Component {
  std::vector<std::string> contacts;
  Collision last;
  void OnCollisionEnter(const Collision& c) override {
    contacts.push_back(c.collider->gameObject().name());
    last = c;
  }
};

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

// A thin wall (2 cm) across x = 5; bodies of each shape are asked to jump far beyond it in one step.
TEST(RigidbodyMove, NeverTunnelsThroughAThinWallHoweverFast) {
  enum class Kind { Capsule, Sphere, Box };
  struct Case {
    Kind kind;
    float jump;  // units in one step
    bool kinematic;
  };
  std::vector<Case> cases;
  for (Kind kind : {Kind::Capsule, Kind::Sphere, Kind::Box}) {
    for (float jump : {1.0f, 7.0f, 100.0f, 10000.0f}) {
      cases.push_back({kind, jump, true});
      cases.push_back({kind, jump, false});
    }
  }
  for (const Case& k : cases) {
    TestScene t;
    t.Box("wall", {5, 0, 0}, {0.02f, 10, 10});
    GameObject* go = t.Object("body", {0, 0, 0});
    float reach = 0;  // from the body's centre to its front
    switch (k.kind) {
      case Kind::Capsule: {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetDirection(CapsuleCollider::Direction::Z);
        c->SetRadius(0.3f);
        reach = 0.3f;
        break;
      }
      case Kind::Sphere:
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        reach = 0.25f;
        break;
      case Kind::Box:
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        reach = 0.25f;
        break;
    }
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(k.kinematic);
    body->SetUseGravity(false);
    if (k.kinematic) {
      body->MovePosition({k.jump, 0, 0});
    } else {
      body->SetVelocity({k.jump / 0.02f, 0, 0});
    }
    t.Step(3);
    const float travel = k.kinematic ? k.jump : 3 * k.jump;
    const bool free = travel + reach < 4.99f;
    const float front = body->position().x + reach;
    const std::string what = "kind " + std::to_string(static_cast<int>(k.kind)) + " jump " +
                             std::to_string(k.jump) + (k.kinematic ? " kinematic" : " dynamic");
    if (free) {
      EXPECT_NEAR(body->position().x, travel, 1e-4f) << what;
    } else {
      EXPECT_LE(front, 4.99f + 1e-5f) << what;
      EXPECT_GT(front, 4.99f - 0.01f) << what;
    }
    if (!k.kinematic) {
      EXPECT_LE(body->velocity().x, free ? k.jump / 0.02f : 1e-3f) << what;  // the wall took its speed
    }
  }
}

TEST(RigidbodyMove, SlidesAlongWallsAndStopsInCorners) {
  TestScene t;
  t.Box("wall", {5, 0, 0}, {1, 4, 40});       // face at x = 4.5
  t.Box("end wall", {0, 0, 12}, {20, 4, 1});  // face at z = 11.5
  Rigidbody* body = t.Character("hero", {3, -0.9f, 0});
  // Walking diagonally into the wall: x stops at the wall, z keeps its share of the move.
  for (int i = 0; i < 70; ++i) {
    body->MovePosition(body->position() + glm::vec3(0.2f, 0, 0.2f));
    t.Step();
  }
  glm::vec3 p = body->position();
  EXPECT_LE(p.x + 0.4f, 4.5f + 1e-4f);
  EXPECT_GT(p.x + 0.4f, 4.5f - 0.01f);
  EXPECT_LE(p.z + 0.4f, 11.5f + 1e-4f);  // stopped by the end wall in the corner
  EXPECT_GT(p.z + 0.4f, 11.5f - 0.01f);
  EXPECT_NEAR(p.y, -0.9f, 1e-4f);

  // A fast slide along the wall keeps the whole sideways part of the move.
  body->transform().SetPosition({4.5f - 0.4f - 0.005f, -0.9f, 0});
  t.Step();
  body->MovePosition(body->position() + glm::vec3(1, 0, 5));
  t.Step();
  p = body->position();
  EXPECT_LE(p.x + 0.4f, 4.5f + 1e-4f);
  EXPECT_NEAR(p.z, 5, 0.02f);
}

TEST(RigidbodyMove, SlidesAlongTheSideOfAHexTile) {
  TestScene t;
  t.Hex("cliff", {0, 0, 0}, 2, 6);  // flat side facing +z at z = apothem
  const float apothem = 2 * std::sqrt(3.0f) / 2;
  Rigidbody* body = t.Character("hero", {0, -2, 3});
  for (int i = 0; i < 18; ++i) {
    body->MovePosition(body->position() + glm::vec3(0.05f, 0, -0.1f));
    t.Step();
  }
  glm::vec3 p = body->position();
  EXPECT_GE(p.z - 0.4f, apothem - 1e-3f);
  EXPECT_GT(p.x, 0.85f);  // kept going along the side
}

TEST(RigidbodyMove, ClimbsAStepWhenTheHeightFollowsTheGround) {
  // The character controller of the game: every step the height eases towards the ground found by a
  // downward ray ahead, and the body is moved there.
  TestScene t;
  const float r = 1.5f;
  const float dx = r * 1.5f;       // flat-topped neighbours along x are 1.5 radii apart (offset columns)
  t.Hex("low", {0, -1, 0}, r, 2);  // top at 0
  t.Hex("high", {dx, -1 + 0.4f, r * 0.8660254f}, r, 2);  // top at 0.4, its side facing the low tile
  Rigidbody* body = t.Character("hero", {0, 0, 0});
  const glm::vec3 heading = glm::normalize(glm::vec3(dx, 0, r * 0.8660254f));
  const float dt = 0.02f;
  for (int i = 0; i < 40; ++i) {
    glm::vec3 p = body->position();
    glm::vec3 target = p + heading * (dt * 4.0f);
    RaycastHit hit;
    float ahead = 0;
    if (t.world.Raycast(target + heading * 0.5f + glm::vec3(0, 50, 0), {0, -1, 0}, hit,
                        PhysicsWorld::kInfinity, LayerMask::GetMask({"Walkable"}))) {
      ahead = hit.point.y;
    }
    float y = p.y + std::clamp(8 * dt, 0.0f, 1.0f) * (ahead - p.y);
    body->MovePosition({target.x, y, target.z});
    t.Step();
  }
  glm::vec3 p = body->position();
  EXPECT_GT(glm::dot(p, heading), 2.5f);  // walked on, well past the step's edge at 1.3
  EXPECT_NEAR(p.y, 0.4f, 0.05f);
}

TEST(RigidbodyFall, AccelerationModeForceFallsAndLandsOnTheTile) {
  TestScene t;
  t.Hex("tile", {0, -1, 0}, 1.5f, 2);  // top at 0
  Rigidbody* body = t.Character("hero", {0, 5, 0}, 0.4f, 1.8f, false);
  for (int i = 0; i < 60; ++i) {
    // As the character does over a drop: velocity cleared, then a strong downward acceleration.
    body->SetVelocity(glm::vec3(0));
    body->AddForce({0, -800, 0}, ForceMode::Acceleration);
    t.Step();
    EXPECT_GE(body->position().y, -1e-3f);
  }
  EXPECT_NEAR(body->position().y, 0.0f, 0.01f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);

  // With gravity and no help, a body falls as integrated and comes to rest on the tile.
  TestScene g;
  g.Hex("tile", {0, -1, 0}, 1.5f, 2);
  Rigidbody* ball = g.Character("ball", {0, 1, 0}, 0.4f, 0.8f, false);
  ball->SetUseGravity(true);
  g.Step(5);
  const float expected = 1 - 9.81f * 0.02f * 0.02f * (1 + 2 + 3 + 4 + 5);  // semi-implicit Euler
  EXPECT_NEAR(ball->position().y, expected, 1e-4f);
  g.Step(100);
  EXPECT_NEAR(ball->position().y, 0.0f, 0.01f);
  EXPECT_GT(ball->velocity().y, -0.2f);  // stopped, not accumulating speed into the ground
}

TEST(RigidbodyFall, KinematicBodiesIgnoreGravityAndForces) {
  TestScene t;
  Rigidbody* body = t.Character("hero", {0, 5, 0}, 0.4f, 1.8f, true);
  body->SetUseGravity(true);
  body->AddForce({0, -800, 0}, ForceMode::Acceleration);
  body->AddForce({0, -10, 0}, ForceMode::Impulse);
  t.Step(10);
  EXPECT_EQ(body->position(), glm::vec3(0, 5, 0));
  body->MoveRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  t.Step();
  EXPECT_NEAR(glm::dot(body->transform().forward(), glm::vec3(1, 0, 0)), 1, 1e-5f);
}

TEST(RigidbodyMove, IsPushedOutOfAColliderSwitchedOnAroundIt) {
  TestScene t;
  Rigidbody* body = t.Character("hero", {0, 0, 0});
  // A tile whose collider was off is switched on with the character's feet 0.2 inside its top.
  auto* tile = t.Hex("tile", {0, -0.8f, 0}, 2, 2);  // top at 0.2
  tile->SetEnabled(false);
  t.Step();
  tile->SetEnabled(true);
  t.Step();
  EXPECT_NEAR(body->position().y, 0.2f, 2e-3f);  // the capsule's bottom on the top
  EXPECT_NEAR(body->position().x, 0, 1e-4f);
}

TEST(RigidbodyMove, OtherLayersPassWhenTheirCollisionIsIgnored) {
  TestScene t;
  t.Box("bush", {2, 0, 0}, {0.5f, 4, 4}, "Interactable");
  Rigidbody* body = t.Character("hero", {0, -0.9f, 0});
  t.world.IgnoreLayerCollision(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Interactable"));
  EXPECT_TRUE(t.world.GetIgnoreLayerCollision(LayerMask::NameToLayer("Interactable"),
                                              LayerMask::NameToLayer("Player")));
  body->MovePosition({4, -0.9f, 0});
  t.Step();
  EXPECT_NEAR(body->position().x, 4, 1e-5f);
  t.world.IgnoreLayerCollision(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Interactable"),
                               false);
  body->MovePosition({0, -0.9f, 0});
  t.Step();
  EXPECT_GT(body->position().x, 2.25f);
}

TEST(RigidbodyContact, CapsuleRunningIntoABoxEntersOncePerTouch) {
  TestScene t;
  BoxCollider* tree = t.Box("tree", {3, 0, 0}, {1, 3, 1}, "Interactable");  // face at x = 2.5
  auto* treeLog = tree->gameObject().AddComponent<ContactLog>();
  Rigidbody* body = t.Character("hero", {0, -1.5f, 0});
  auto* heroLog = body->gameObject().AddComponent<ContactLog>();
  auto walk = [&](float dx, int steps) {
    for (int i = 0; i < steps; ++i) {
      body->MovePosition(body->position() + glm::vec3(dx, 0, 0));
      t.Step();
    }
  };
  walk(0.1f, 30);  // into the tree and pushing against it
  EXPECT_EQ(Count(heroLog->contacts, "tree"), 1);
  EXPECT_EQ(Count(treeLog->contacts, "hero"), 1);
  EXPECT_NEAR(heroLog->last.normal.x, -1, 1e-3f);  // from the tree towards the hero
  EXPECT_NEAR(treeLog->last.normal.x, 1, 1e-3f);
  EXPECT_NEAR(heroLog->last.point.x, 2.5f, 0.01f);
  EXPECT_EQ(heroLog->last.collider, tree);
  walk(-0.001f, 3);  // still within the contact offset: the same contact
  EXPECT_EQ(Count(heroLog->contacts, "tree"), 1);
  walk(-0.1f, 5);
  walk(0.1f, 10);
  EXPECT_EQ(Count(heroLog->contacts, "tree"), 2);
  EXPECT_EQ(Count(treeLog->contacts, "hero"), 2);
}

TEST(RigidbodyContact, AFastBodyTouchesWhatStopsItEvenIfItEndsFurtherAway) {
  TestScene t;
  BoxCollider* wall = t.Box("wall", {5, 0, 0}, {0.1f, 10, 10});
  auto* log = wall->gameObject().AddComponent<ContactLog>();
  Rigidbody* body = t.Character("hero", {0, -0.9f, 0});
  body->MovePosition({50, -0.9f, 0});
  t.Step();
  EXPECT_EQ(Count(log->contacts, "hero"), 1);
}
