#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RidesFixture.h"
#include "engine/core/Time.h"
#include "game/transport/SlingshotAnimationEvent.h"

using namespace rides_test;

namespace {

struct ShotLog {
  std::vector<std::string> events;
  double armTime = -1;
  double launchTime = -1;
  double landTime = -1;
  glm::vec3 landing{0};
  float highestAboveLine = 0;
  glm::vec3 start{0};
  explicit ShotLog(RidesFixture& f) {
    f.slingshotUser->OnArm.Add([this] {
      events.push_back("arm");
      armTime = engine::Time::TimeSinceStart();
    });
    f.slingshotUser->OnLaunch.Add([this, &f] {
      events.push_back("launch");
      launchTime = engine::Time::TimeSinceStart();
      start = f.PivotPosition();
    });
    f.slingshotUser->OnLanded.Add([this, &f] {
      events.push_back("landed");
      landTime = engine::Time::TimeSinceStart();
      landing = f.PivotPosition();
    });
  }
};

}  // namespace

// Arming lasts until the animation shoots, and never less than 0.75 s.
TEST(Slingshot, LaunchWaitsForTheShotAndTheShortestArming) {
  struct Case {
    float shotTime;
    double launchAfter;
  };
  for (const Case& c : {Case{0.3f, 0.75}, Case{1.2f, 1.2}}) {
    SCOPED_TRACE(c.shotTime);
    RidesWorld world;
    world.shotTime = c.shotTime;
    RidesFixture f(world);
    ASSERT_EQ(f.loadError, "");
    f.BuildPlayer();
    f.mapManager->LoadCurrentWorld();
    f.Run(0.1);
    auto* slingshot = f.On<pellora::Slingshot>(0);
    ASSERT_TRUE(slingshot->IsReady());
    ShotLog log(f);
    slingshot->interactableArea->OnEnter();
    EXPECT_TRUE(slingshot->IsArming());
    EXPECT_TRUE(f.player->ControlLocked());
    f.Run(0.2);
    // Held in the slot meanwhile, turned as the slot (facing the target, +z).
    EXPECT_LT(glm::distance(f.PivotPosition(), slingshot->Slot()->position()), 1e-3f);
    EXPECT_GT(f.player->Pivot()->forward().z, 0.999f);
    slingshot->interactableArea->OnEnter();  // walking in again while it arms does nothing
    f.Run(2.5);
    EXPECT_EQ(log.events, (std::vector<std::string>{"arm", "launch", "landed"}));
    EXPECT_NEAR(log.launchTime - log.armTime, c.launchAfter, 0.05);
    EXPECT_FALSE(slingshot->IsArming());
  }
}

// The flight goes from the slot to the target at the trajectory speed, lifted by the curve times the
// trajectory height above the straight line, lands on the target and gives control back.
TEST(Slingshot, FlightFollowsTheArcAndLandsOnTheTarget) {
  RidesFixture f;
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  auto* slingshot = f.On<pellora::Slingshot>(0);
  ShotLog log(f);
  const glm::vec3 target = slingshot->TargetTransform()->position();
  float highest = 0;
  bool flying = false;
  f.slingshotUser->OnMove.Add([&](glm::vec3 p) {
    if (log.launchTime < 0 || log.landTime >= 0) return;
    flying = flying || f.player->CurrentMoveKind() == pellora::MoveKind::Fly;
    // Height above the straight line from the start, at this point's share of the way.
    const glm::vec3 way = target - log.start;
    const float share = glm::dot(glm::vec3(p.x, 0, p.z) - glm::vec3(log.start.x, 0, log.start.z),
                                 glm::vec3(way.x, 0, way.z)) /
                        glm::dot(glm::vec3(way.x, 0, way.z), glm::vec3(way.x, 0, way.z));
    highest = std::max(highest, p.y - (log.start.y + way.y * share));
  });
  slingshot->interactableArea->OnEnter();
  f.Run(3);
  ASSERT_EQ(log.events, (std::vector<std::string>{"arm", "launch", "landed"}));
  EXPECT_TRUE(flying);
  EXPECT_LT(glm::distance(log.landing, target), 1e-3f);
  const double expected = glm::distance(log.start, target) / 20.0;
  EXPECT_NEAR(log.landTime - log.launchTime, expected, 0.03);
  EXPECT_NEAR(highest, 3.0f, 0.05f) << "the curve peaks at 1 halfway: 1 x trajectoryHeight";
  EXPECT_FALSE(f.player->ControlLocked());
  EXPECT_EQ(f.player->CurrentMoveKind(), pellora::MoveKind::Idle);
  const glm::vec3 forward = f.player->Pivot()->forward();
  EXPECT_NEAR(forward.y, 0, 1e-4f) << "landed upright, keeping the heading";
  EXPECT_GT(forward.z, 0.999f);
}

TEST(Slingshot, OpensWithItsTileAndLandsAtOnceWithoutAnimation) {
  RidesFixture f;
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  auto* east = f.On<pellora::Slingshot>(2);
  EXPECT_FALSE(east->IsReady());
  east->interactableArea->OnEnter();
  EXPECT_FALSE(f.slingshotUser->IsLaunching());
  f.Tile(2)->Activate(false);
  EXPECT_TRUE(east->IsReady());

  // A restored traveller's slingshot leg: at the target, turned as the slot, landed, all at once.
  ShotLog log(f);
  f.slingshotUser->UseSlingshotWithoutAnim(*east);
  EXPECT_EQ(log.events, std::vector<std::string>{"landed"});
  EXPECT_LT(glm::distance(f.PivotPosition(), east->TargetTransform()->position()), 1e-3f);
  EXPECT_FALSE(f.slingshotUser->IsLaunching());
  EXPECT_FALSE(f.player->ControlLocked());
}

// A world reloaded while the character sits in the slot: the launch ends with the old world and
// control comes back.
TEST(Slingshot, ReloadWhileArmingGivesControlBack) {
  RidesFixture f;
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  ShotLog log(f);
  f.On<pellora::Slingshot>(0)->interactableArea->OnEnter();
  f.Run(0.3);
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"arm", "landed"}));
  EXPECT_FALSE(f.slingshotUser->IsLaunching());
  EXPECT_FALSE(f.player->ControlLocked());
}
