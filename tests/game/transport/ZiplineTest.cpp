#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RidesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/transport/ZiplineHelper.h"

using namespace rides_test;

namespace {

// What a ride did, in the order the player saw it.
struct RideLog {
  std::vector<std::string> events;
  glm::vec3 landing{0};
  double grappleTime = -1;
  double ungrappleTime = -1;
  bool lockedWhileRiding = false;
  explicit RideLog(RidesFixture& f) {
    f.ziplineUser->OnWalk.Add([this] { events.push_back("walk"); });
    f.ziplineUser->OnGrapple.Add([this, &f] {
      events.push_back("grapple");
      grappleTime = engine::Time::TimeSinceStart();
      lockedWhileRiding = f.player->ControlLocked() && f.player->CurrentMoveKind() == pellora::MoveKind::Zip;
    });
    f.ziplineUser->OnUngrapple.Add([this, &f] {
      events.push_back("ungrapple");
      ungrappleTime = engine::Time::TimeSinceStart();
      landing = f.PivotPosition();
    });
  }
};

bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
  return glm::distance(a, b) < tolerance;
}

}  // namespace

TEST(Zipline, RideFromALandsPastBAndHandsControlBack) {
  RidesFixture f;
  ASSERT_EQ(f.loadError, "");
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  pellora::Zipline* zipline = f.Zipline();
  ASSERT_NE(zipline, nullptr);
  ASSERT_TRUE(zipline->IsActivated());
  EXPECT_TRUE(zipline->interactableAreaA->IsActive());
  EXPECT_TRUE(zipline->lineRenderer->gameObject().activeSelf()) << "the cable shows once the tile is open";
  RideLog log(f);

  zipline->interactableAreaA->OnEnter();
  EXPECT_TRUE(f.player->ControlLocked()) << "walking to the cable takes control";
  EXPECT_EQ(f.player->CurrentMoveKind(), pellora::MoveKind::Walk);

  // Halfway along the cable the rider hangs 2.3 below the handlebar, which sags with the cable.
  double midRide = -1;
  while (log.ungrappleTime < 0 && engine::Time::TimeSinceStart() < 10) {
    f.Run(0.02);
    if (midRide < 0 && log.grappleTime >= 0 && std::abs(f.PivotPosition().x - 7.0f) < 0.3f) {
      midRide = engine::Time::TimeSinceStart();
      const glm::vec3 handlebar = f.ziplineUser->handlebar->transform().position();
      EXPECT_TRUE(f.ziplineUser->handlebar->activeSelf());
      EXPECT_NEAR(handlebar.y - f.PivotPosition().y, pellora::Zipline::RiderOffset, 1e-3f);
      EXPECT_LT(handlebar.y, pellora::Zipline::HandlebarOffset - 1.2f) << "the cable bends under the rider";
      EXPECT_LT(zipline->ParabolaVisualPositions()[10].y, pellora::Zipline::HandlebarOffset - 1.2f);
    }
  }
  ASSERT_GE(log.ungrappleTime, 0) << "the ride ends";
  EXPECT_GT(midRide, 0);
  EXPECT_EQ(log.events, (std::vector<std::string>{"walk", "grapple", "ungrapple"}));
  EXPECT_TRUE(log.lockedWhileRiding);
  // B (12, 0, 3) faces +x: the landing is 0.25 past it, 0.3 up.
  EXPECT_TRUE(Near(log.landing, {12.25f, 0.3f, 3}))
      << log.landing.x << " " << log.landing.y << " " << log.landing.z;
  EXPECT_FALSE(f.player->ControlLocked()) << "landing gives control back";
  EXPECT_EQ(f.player->CurrentMoveKind(), pellora::MoveKind::Idle);
  EXPECT_FALSE(f.ziplineUser->handlebar->activeSelf());
  EXPECT_FALSE(f.ziplineUser->IsMoving());
  EXPECT_NEAR(zipline->ParabolaVisualPositions()[10].y, pellora::Zipline::HandlebarOffset, 1e-3f)
      << "the cable is back at rest";

  // The landing's own entry into B is ignored; the next one rides back to A.
  zipline->interactableAreaB->OnEnter();
  EXPECT_FALSE(f.ziplineUser->IsMoving());
  zipline->interactableAreaB->OnEnter();
  EXPECT_TRUE(f.ziplineUser->IsMoving());
  f.Run(6);
  EXPECT_TRUE(Near(log.landing, {2.25f, 0.3f, 3})) << "A faces +x too: 0.25 towards B";
  EXPECT_FALSE(f.player->ControlLocked());
}

// Walking to the cable goes at the walking speed, the ride at the zipline speed, each the powerup's while
// it is active: the ride of 10 units at 10 or 20 a second, the walk from the tile's centre (3.6 units)
// at 4 or 8.
TEST(Zipline, PowerupSpeedsUpTheWalkAndTheRide) {
  struct Case {
    bool powerup;
    double walkSeconds;
    double rideSeconds;
  };
  for (const Case& c : {Case{false, 3.61 / 4, 10.0 / 10}, Case{true, 3.61 / 8, 10.0 / 20}}) {
    SCOPED_TRACE(c.powerup ? "powerup" : "normal");
    RidesFixture f;
    f.BuildPlayer();
    f.mapManager->LoadCurrentWorld();
    f.Run(0.1);
    if (c.powerup) f.ziplineUser->InvokeOperation("ActivatePowerup");
    RideLog log(f);
    const double start = engine::Time::TimeSinceStart();
    f.Zipline()->interactableAreaA->OnEnter();
    f.Run(5);
    ASSERT_GE(log.ungrappleTime, 0);
    // The sagging cable is a little longer than 10.
    const double ride = f.Zipline()->GetTotalDistance() / (c.powerup ? 20.0 : 10.0);
    EXPECT_GT(f.Zipline()->GetTotalDistance(), 10.0f);
    EXPECT_NEAR(log.grappleTime - start, c.walkSeconds, 0.06);
    EXPECT_NEAR(log.ungrappleTime - log.grappleTime, ride, 0.06);
    EXPECT_NEAR(ride, c.rideSeconds, 0.1);
  }
}

TEST(Zipline, ClosedGroupShowsTheCableButKeepsTheEndsShutUntilItActivates) {
  RidesWorld world;
  world.ziplineGroup = R"({"type": "ZiplineGroup", "ziplinesActivated": false})";
  RidesFixture f(world);
  ASSERT_EQ(f.loadError, "");
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  pellora::Zipline* zipline = f.Zipline();
  std::vector<bool> activations;
  zipline->OnActivate.Add([&](bool init) { activations.push_back(init); });
  EXPECT_TRUE(zipline->IsTileActivated());
  EXPECT_FALSE(zipline->IsActivated());
  EXPECT_TRUE(zipline->lineRenderer->gameObject().activeSelf());
  EXPECT_FALSE(zipline->interactableAreaA->IsActive());
  EXPECT_FALSE(zipline->interactableAreaB->IsActive());
  zipline->interactableAreaA->OnEnter();
  EXPECT_FALSE(f.ziplineUser->IsMoving());

  // Meanwhile the hint beside it shows the handlebar of the character's tool.
  auto* tooltip = zipline->gameObject().GetComponentInChildren<pellora::ZiplineTooltipSpawner>();
  ASSERT_NE(tooltip, nullptr);
  ASSERT_TRUE(tooltip->interactableArea->IsActive());
  tooltip->interactableArea->OnEnter();
  EXPECT_TRUE(tooltip->IsShowing());
  const auto bubbles = f.runtime.FindObjectsOfType<pellora::MissingToolBubble>(false);
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_TRUE(Near(bubbles[0]->transform().position(), tooltip->transform().position() + glm::vec3(0, 3, 0)));

  auto* group = zipline->gameObject().GetComponent<pellora::ZiplineGroup>();
  ASSERT_TRUE(group->InvokeOperation("Activate"));
  group->Activate(false);  // once only
  EXPECT_EQ(activations, std::vector<bool>{false});
  EXPECT_TRUE(zipline->interactableAreaA->IsActive());
  EXPECT_FALSE(tooltip->interactableArea->IsActive()) << "the hint goes with the group's activation";
  zipline->interactableAreaA->OnEnter();
  EXPECT_TRUE(f.ziplineUser->IsMoving());
}

TEST(Zipline, WithASingleAnchorIsReportedAndLeftClosed) {
  RidesWorld world;
  world.singleAnchor = true;
  engine::LogCapture logs;
  RidesFixture f(world);
  ASSERT_EQ(f.loadError, "");
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "[Zipline] 'Zipline' on Start needs both anchors"), 1u);
  pellora::Zipline* zipline = f.Zipline();
  EXPECT_FALSE(zipline->IsActivated());
  EXPECT_FALSE(zipline->interactableAreaA->IsActive());
  zipline->interactableAreaA->OnEnter();
  EXPECT_FALSE(f.ziplineUser->IsMoving());
  EXPECT_TRUE(f.On<pellora::Slingshot>(0)->IsReady()) << "the rest of the tile works";
}

TEST(Zipline, NormalisedDistancePutsBAtItsStandardPlace) {
  RidesFixture f;
  f.mapManager->LoadCurrentWorld();
  pellora::Zipline* zipline = f.Zipline();
  zipline->distanceUnit = 2;
  zipline->pointB->SetLocalPosition({1, 0.5f, 3});
  zipline->OnChangedDistance();
  // 7 x 2 + 3.75 ahead along the zipline's forward (+x), at B's own height.
  EXPECT_TRUE(Near(zipline->pointB->position(), {2 + 17.75f, 0.5f, 3}));
  zipline->Turn();
  const glm::vec3 turned = zipline->pointB->position() - zipline->pointA->position();
  EXPECT_NEAR(glm::length(glm::vec2(turned.x, turned.z)), 17.75f, 1e-3f);
  EXPECT_NEAR(std::atan2(turned.x, turned.z), glm::radians(150.0f), 1e-3f) << "60 degrees on from +x";
}

// A ride is nothing saved: reloading the world mid-ride ends it where it is and gives control back, and
// the restored zipline starts no ride of its own. Landing without the ride (a restored traveller) puts
// the user at the far end at once.
TEST(Zipline, RestoringTheWorldLeavesNoRideRunning) {
  RidesFixture f;
  f.BuildPlayer();
  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  RideLog log(f);
  f.Zipline()->interactableAreaA->OnEnter();
  f.Run(1.2);
  ASSERT_EQ(log.events, (std::vector<std::string>{"walk", "grapple"}));

  f.mapManager->LoadCurrentWorld();
  f.Run(0.1);
  EXPECT_EQ(log.events.back(), "ungrapple");
  EXPECT_FALSE(f.ziplineUser->IsMoving());
  EXPECT_FALSE(f.player->ControlLocked());
  ASSERT_TRUE(f.Zipline()->IsActivated());
  f.Run(2);
  EXPECT_EQ(log.events.size(), 3u) << "nothing rides on its own after the restore";

  // Standing by A, a ride without animation lands past B.
  f.player->Pivot()->SetPosition({2, 0, 3});
  f.ziplineUser->UseZiplineWithoutAnim(*f.Zipline());
  EXPECT_TRUE(Near(f.PivotPosition(), {12.25f, 0.3f, 3}));
  EXPECT_FALSE(f.ziplineUser->IsMoving());
  EXPECT_FALSE(f.player->ControlLocked());
}
