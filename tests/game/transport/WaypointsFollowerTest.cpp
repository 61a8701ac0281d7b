#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/transport/WaypointsFollower.h"
#include "game/transport/WaypointsFollowerAnimator.h"

namespace {

struct Walk {
  Walk() {
    scene = &runtime.CreateScene("s");
    follower = scene->CreateGameObject("Walker")->AddComponent<pellora::WaypointsFollower>();
    follower->OnStartMove.Add([this](bool init) { events.push_back(init ? "start(init)" : "start"); });
    follower->OnEndMove.Add([this](bool init) {
      events.push_back(init ? "end(init)" : "end");
      endTime = engine::Time::TimeSinceStart();
    });
  }
  engine::Transform* Waypoint(glm::vec3 at, float yaw = 0) {
    engine::GameObject* o = scene->CreateGameObject("W" + std::to_string(waypoints.size()));
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({0, yaw, 0});
    waypoints.push_back(&o->transform());
    return waypoints.back();
  }
  // A walkable slab whose top is at `top`, covering x from `x0` to `x1`.
  void Ground(float x0, float x1, float top) {
    engine::GameObject* o = scene->CreateGameObject("Ground");
    o->SetLayer(engine::LayerMask::NameToLayer("Walkable"));
    o->transform().SetPosition({(x0 + x1) / 2, top - 0.5f, 0});
    o->AddComponent<engine::BoxCollider>()->SetSize({x1 - x0, 1, 10});
  }
  glm::vec3 At() const { return follower->transform().position(); }

  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  pellora::WaypointsFollower* follower = nullptr;
  std::vector<engine::Transform*> waypoints;
  std::vector<std::string> events;
  double endTime = -1;
};

}  // namespace

// The pace counts the ground covered only: a leg of 4 horizontal units at speed 2 takes about 2 s
// whether it climbs 3 units or not, and ends exactly on the waypoint, turned as it is.
TEST(WaypointsFollower, FlatWalkTakesHorizontalDistanceOverSpeed) {
  for (float climb : {0.0f, 3.0f}) {
    SCOPED_TRACE(climb);
    Walk w;
    w.follower->speed = 2;
    w.Waypoint({4, climb, 0}, 90);
    w.follower->FollowWaypoints(w.waypoints, false);
    w.runtime.Advance(1.0);
    EXPECT_NEAR(w.At().x, 2.0f, 0.1f) << "halfway after a second";
    EXPECT_NEAR(w.At().y, climb / 2, 0.1f) << "the height follows the straight line";
    w.runtime.Advance(2.0);
    EXPECT_NEAR(w.endTime, 2.0, 0.05);
    EXPECT_TRUE(glm::distance(w.At(), glm::vec3(4, climb, 0)) < 1e-4f);
    EXPECT_TRUE(glm::distance(w.follower->transform().forward(), glm::vec3(1, 0, 0)) < 1e-3f);
    EXPECT_EQ(w.events, (std::vector<std::string>{"start", "end"}));
  }
}

// Several waypoints: one start per waypoint, one end; restoring puts the walker on the last one at once.
TEST(WaypointsFollower, RaisesAStartPerWaypointAndRestoresToTheLast) {
  Walk w;
  w.Waypoint({2, 0, 0});
  w.Waypoint({2, 0, 2}, 180);
  w.follower->FollowWaypoints(w.waypoints, false);
  w.runtime.Advance(3);
  EXPECT_EQ(w.events, (std::vector<std::string>{"start", "start", "end"}));

  Walk restored;
  restored.Waypoint({2, 0, 0});
  restored.Waypoint({2, 5, 2}, 180);
  restored.follower->FollowWaypoints(restored.waypoints, true);
  EXPECT_EQ(restored.events, (std::vector<std::string>{"start(init)", "end(init)"}));
  EXPECT_FALSE(restored.follower->IsWalking());
  EXPECT_TRUE(glm::distance(restored.At(), glm::vec3(2, 5, 2)) < 1e-4f);
  EXPECT_TRUE(glm::distance(restored.follower->transform().forward(), glm::vec3(0, 0, -1)) < 1e-3f);
}

// Following the ground: stepping off a ledge 3 units high, the walker falls with growing speed (16 x
// frame time more each frame, at most 6 a frame) and lands exactly on the lower ground within a few
// frames; stepping up is at once.
TEST(WaypointsFollower, GroundFollowingWalkerFallsOffALedgeAndStepsUp) {
  Walk w;
  w.follower->adjustHeight = true;
  w.follower->speed = 3;
  w.Ground(-5, 2, 3);  // the ledge
  w.Ground(2, 20, 0);  // the ground below
  w.follower->transform().SetPosition({0, 3, 0});
  w.Waypoint({6, 0, 0});
  w.follower->FollowWaypoints(w.waypoints, false);
  // Walk to the edge (x 2 at 3 units a second), then count the frames of the fall.
  std::vector<float> heights;
  for (int frame = 0; frame < 60; ++frame) {
    w.runtime.Advance(1.0 / 60);
    if (w.At().x > 2.05f) heights.push_back(w.At().y);
  }
  ASSERT_GT(heights.size(), 8u);
  EXPECT_LT(heights[0], 3.0f) << "it starts falling as soon as it is past the edge";
  int framesToLand = 0;
  while (framesToLand < static_cast<int>(heights.size()) && heights[framesToLand] > 0.0f) ++framesToLand;
  EXPECT_GE(framesToLand, 3) << "it falls, it does not drop";
  EXPECT_LE(framesToLand, 7) << "within a few frames";
  EXPECT_FLOAT_EQ(heights[static_cast<std::size_t>(framesToLand)], 0.0f) << "exactly on the ground";
  for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_LE(heights[i], heights[i - 1] + 1e-6f);

  // Back up onto the ledge: at once.
  Walk up;
  up.follower->adjustHeight = true;
  up.follower->speed = 3;
  up.Ground(-5, 2, 3);
  up.Ground(2, 20, 0);
  up.follower->transform().SetPosition({4, 0, 0});
  up.Waypoint({-2, 3, 0});
  up.follower->FollowWaypoints(up.waypoints, false);
  bool steppedUp = false;
  for (int frame = 0; frame < 60 && !steppedUp; ++frame) {
    up.runtime.Advance(1.0 / 60);
    if (up.At().x < 1.95f) {
      EXPECT_FLOAT_EQ(up.At().y, 3.0f);
      steppedUp = true;
    }
  }
  EXPECT_TRUE(steppedUp);
}

// The animator walks when a walk towards a waypoint starts and idles when the walk ends, each trigger
// clearing the other; an empty trigger name leaves that move alone.
TEST(WaypointsFollowerAnimator, WalksOnStartAndIdlesOnEnd) {
  std::string error;
  auto controller = engine::AnimatorController::FromJson(
      nlohmann::json::parse(R"({"parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Walk", "type": "trigger"}],
                                "layers": [{"name": "Base", "defaultState": "Still", "states": [{"name": "Still", "length": 1}]}]})"),
      error);
  ASSERT_NE(controller, nullptr) << error;
  for (bool withIdle : {true, false}) {
    SCOPED_TRACE(withIdle);
    Walk w;
    auto* animator = w.follower->gameObject().AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* relay = w.scene->CreateGameObject("Relay", nullptr, false)->AddComponent<pellora::WaypointsFollowerAnimator>();
    relay->waypointsFollower = w.follower;
    relay->animator = animator;
    relay->triggerWalk = "Walk";
    relay->triggerIdle = withIdle ? "Idle" : "";
    relay->gameObject().SetActive(true);
    w.Waypoint({1, 0, 0});
    w.follower->FollowWaypoints(w.waypoints, false);
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_FALSE(animator->GetBool("Idle"));
    animator->ResetTrigger("Walk");
    w.follower->FollowWaypoints(w.waypoints, true);
    EXPECT_EQ(animator->GetBool("Idle"), withIdle);
    EXPECT_EQ(animator->GetBool("Walk"), !withIdle) << "the restored walk's start fired Walk; only Idle clears it";
  }
}
