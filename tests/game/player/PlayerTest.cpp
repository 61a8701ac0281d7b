/*
 * Drives a player through touch calls in a small physics scene and checks where its pivot ends up
 * and which movement state it reports. Each test places its obstacles, builds the player, gives it
 * a direction and lets simulated time run; distances follow from the walking speed of 5 units per
 * second. Later tests cover control locks, teleporting, speed changes and the detection that
 * starts harvesting.
 */
#include <gtest/gtest.h>

#include "engine/render/VirtualCamera.h"
#include "game/player/PlayerTestScene.h"

namespace pellora {
namespace {

using test::PlayerScene;

TEST(Player, JoystickInsideTheDeadZoneKeepsTheCharacterStill) {
  PlayerScene s;
  Player* player = s.Build();
  player->OnTouchDown();
  for (int i = 0; i < 30; ++i) {
    player->OnTouch({0, 0});
    // The factor stays at 1 while the touch is held, so it is the zero direction that keeps the
    // character still, not a faded speed.
    EXPECT_FLOAT_EQ(player->Acceleration(), 1.0f);
    s.Run(s.runtime.FrameDuration());
  }
  EXPECT_NEAR(s.PivotPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(s.PivotPosition().z, 0.0f, 1e-4f);
  EXPECT_EQ(player->CurrentMoveKind(), MoveKind::Idle);
}

TEST(Player, WalksAtItsSpeedThenGlidesToAStopAlongTheLastHeading) {
  PlayerScene s;
  Player* player = s.Build();
  player->OnTouchDown();
  player->OnTouch({1, 0});
  EXPECT_EQ(player->CurrentMoveKind(), MoveKind::Walk);
  EXPECT_EQ(s.animator->GetInteger("Walk"), 1);
  s.Run(1.0);
  const float walked = s.PivotPosition().x;
  EXPECT_NEAR(walked, 5.0f, 0.25f);
  EXPECT_NEAR(s.PivotPosition().z, 0.0f, 1e-3f);
  EXPECT_GT(player->Pivot()->forward().x, 0.99f);  // turned to face the heading

  player->OnTouchUp();
  EXPECT_EQ(player->CurrentMoveKind(), MoveKind::Idle);
  s.Run(0.1);
  EXPECT_NEAR(player->Acceleration(), 0.5f, 0.06f);  // falls at m_Speed per second
  s.Run(0.3);
  // 0.4 s after release, a fall of 5 per second would have passed zero after 0.2 s; the exact 0
  // shows that it stops there instead of going negative.
  EXPECT_FLOAT_EQ(player->Acceleration(), 0.0f);
  const float glided = s.PivotPosition().x - walked;
  EXPECT_NEAR(glided, 0.5f, 0.15f);  // 5 units/s falling linearly to 0 over 0.2 s
  s.Run(0.5);
  EXPECT_FLOAT_EQ(s.PivotPosition().x - walked, glided);
}

TEST(Player, WallsStopTheCharacter) {
  struct Case {
    const char* name;
    int layer;  // a walkable cliff is refused by height, any other solid by the physics step
  };
  for (Case c : {Case{"cliff", test::kWalkableLayer}, Case{"wall", 0}}) {
    PlayerScene s;
    // The box is 1 wide around x = 4.5, so its near face is at 4, and its top is at 5, too high to
    // step onto. Unhindered, 2 s of walking would reach x = 10.
    s.AddBox(c.name, {4.5f, 2.5f, 0}, {1, 5, 10}, c.layer);
    Player* player = s.Build();
    player->OnTouchDown();
    player->OnTouch({1, 0});
    s.Run(2.0);
    EXPECT_LT(s.PivotPosition().x, 4.0f - 0.4f + 0.01f) << c.name;
    EXPECT_GT(s.PivotPosition().x, 3.0f) << c.name;
    EXPECT_NEAR(s.PivotPosition().y, 0.0f, 0.05f) << c.name;
  }
}

TEST(Player, DropsAreRefusedOnlyIntoWater) {
  struct Case {
    const char* tag;
    bool refused;
  };
  for (Case c : {Case{"Water", true}, Case{"Cascade", true}, Case{"Untagged", false}}) {
    PlayerScene s;
    s.floor->SetTag(c.tag);                                          // the low ground, top at 0
    s.AddBox("Plateau", {-8.0f, 2.0f, 0}, {20, 4, 20}, test::kWalkableLayer);  // x < 2, top at 4
    Player* player = s.Build({0, 4, 0});
    player->OnTouchDown();
    player->OnTouch({1, 0});
    // 1.5 s at 5 units/s would cover 7.5 units, well past the plateau's edge at x = 2, so a pivot
    // still short of 2 was held back.
    s.Run(1.5);
    if (c.refused) {
      EXPECT_LT(s.PivotPosition().x, 2.0f) << c.tag;
      EXPECT_NEAR(s.PivotPosition().y, 4.0f, 0.05f) << c.tag;
    } else {
      EXPECT_GT(s.PivotPosition().x, 3.0f) << c.tag;
      EXPECT_LT(s.PivotPosition().y, 1.0f) << c.tag;
    }
    // Holds in all three cases: a refused player still stands on the plateau, and the untagged
    // floor counts as land.
    EXPECT_EQ(player->CurrentGroundType(), GroundType::Land) << c.tag;
  }
}

TEST(Player, WadingIntoWaterSwimsAndStopsHarvesting) {
  PlayerScene s;
  // The lake starts at x = 2, reached after about 0.4 s. Its surface is slightly above the floor,
  // so this is a step up into water, not a drop that would be refused.
  s.AddBox("Lake", {12.0f, -0.5f, 0}, {20, 1.2f, 20}, test::kWalkableLayer, "Water");  // top at 0.1
  Player* player = s.Build();
  player->OnTouchDown();
  player->OnTouch({1, 0});
  s.Run(1.0);
  EXPECT_EQ(player->CurrentGroundType(), GroundType::Water);
  EXPECT_EQ(player->CurrentMoveKind(), MoveKind::Swim);
  EXPECT_EQ(s.animator->GetInteger("Walk"), 2);
  EXPECT_TRUE(s.detection->IsDetectionLocked());
  s.Run(0.5);
  EXPECT_NEAR(player->m_OffsetHeight->localPosition().y, -0.75f, 0.05f);
  player->OnTouchUp();
  EXPECT_EQ(player->CurrentMoveKind(), MoveKind::IdleSwim);
}

TEST(Player, ControlReturnsOnlyWhenEveryOwnerReleased) {
  PlayerScene s;
  Player* player = s.Build();
  engine::Transform& zipline = s.scene.CreateGameObject("Zipline")->transform();
  engine::Transform& sling = s.scene.CreateGameObject("Sling")->transform();
  player->OnTouchDown();
  player->OnTouch({1, 0});
  player->Lock(zipline);
  player->Lock(sling);
  // The second lock by the same owner must not need a second release: one Unlock(sling) below is
  // enough.
  player->Lock(sling);
  EXPECT_EQ(player->CurrentMoveKind(), MoveKind::Idle);
  player->Unlock(zipline);
  EXPECT_TRUE(player->ControlLocked());
  player->OnTouch({1, 0});  // ignored while locked
  s.Run(0.5);
  // No time ran between the first touch and the locks, so the pivot must still be at its start.
  EXPECT_NEAR(s.PivotPosition().x, 0.0f, 1e-4f);
  player->Unlock(sling);
  EXPECT_FALSE(player->ControlLocked());
  player->OnTouch({1, 0});
  s.Run(0.5);
  EXPECT_GT(s.PivotPosition().x, 2.0f);
}

TEST(Player, TeleportMovesTheCameraByTheForwardPointsOffset) {
  PlayerScene s;
  engine::VirtualCamera* camera = nullptr;
  // Goes through scene.player because Build has not returned the player yet.
  Player* player = s.Build({0, 0, 0}, [&](PlayerScene& scene) {
    engine::GameObject* vcam = scene.scene.CreateGameObject("FollowCamera");
    vcam->transform().SetPosition({1, 10, -8});
    vcam->transform().SetEulerAngles({45, 10, 0});
    camera = vcam->AddComponent<engine::VirtualCamera>();
    scene.player->m_VirtualCamera = camera;
  });
  s.Run(0.5);
  // Taken before the teleport, as the checks below compare against the camera's and the forward
  // point's old places.
  const glm::vec3 c = camera->transform().position();
  const glm::quat r = camera->transform().rotation();
  const glm::vec3 f = player->ForwardPoint()->position();
  player->Teleport({20, 0, 15});
  // The pivot arrives one unit above the requested point, y = 1 for a target of 0, and then falls
  // to the floor.
  EXPECT_NEAR(glm::distance(s.PivotPosition(), glm::vec3(20, 1, 15)), 0.0f, 1e-4f);
  const glm::vec3 f2 = player->ForwardPoint()->position();
  EXPECT_NEAR(glm::distance(f2, s.PivotPosition() + player->Pivot()->forward() * 2.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(camera->transform().position(), c + (f2 - f)), 0.0f, 1e-3f);
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), r)), 1.0f, 1e-5f);
  EXPECT_FALSE(player->ControlLocked());
  EXPECT_FALSE(player->IsKinematic());
  s.Run(1.0);
  EXPECT_NEAR(s.PivotPosition().y, 0.0f, 0.05f);  // settles onto the floor it was dropped over
}

TEST(Player, CarryingSlowsAndTheSpeedPowerupGivesItsFullSpeed) {
  PlayerScene s;
  Player* player = s.Build();
  EXPECT_FLOAT_EQ(player->CurrentSpeed(), 5.0f);
  player->CarryObject();
  EXPECT_FLOAT_EQ(player->CurrentSpeed(), 3.0f);
  EXPECT_FLOAT_EQ(s.animator->GetLayerWeight(s.animator->GetLayerIndex("Arms")), 1.0f);
  EXPECT_FALSE(s.toolHolder->toolObjects[0]->activeSelf());
  player->SetPowerupSpeed();
  EXPECT_FLOAT_EQ(player->CurrentSpeed(), 8.0f);
  EXPECT_FLOAT_EQ(s.animator->GetFloat("Roller"), 1.0f);
  player->DropObject();
  // The powerup outranks carrying in both directions: picking up gave 3, the powerup lifts that to
  // 8, and dropping the object does not bring back 5 until the powerup ends.
  EXPECT_FLOAT_EQ(player->CurrentSpeed(), 8.0f);
  EXPECT_TRUE(s.toolHolder->toolObjects[0]->activeSelf());
  player->SetDefaultSpeed();
  EXPECT_FLOAT_EQ(player->CurrentSpeed(), 5.0f);
}

TEST(Player, ALevelUpPlaysTheVictoryUnderLock) {
  PlayerScene s;
  Player* player = s.Build();
  s.toolHolder->ApplyNextUpgrade();
  // The upgrade itself takes the lock, before any time has run; the 2.5 s below must be enough for
  // its release.
  EXPECT_TRUE(player->ControlLocked());
  s.Run(2.5);
  EXPECT_FALSE(player->ControlLocked());
}

TEST(PlayerDetection, ChopsWhileAHittableIsInFrontAndNotWhileLocked) {
  PlayerScene s;
  Player* player = s.Build();
  // The box is 0.1 deep around z = 0.65, so its near face is 0.6 ahead of the player's start.
  engine::GameObject* tree = s.AddBox("Tree", {0, 0.5f, 0.65f}, {0.5f, 1, 0.1f}, test::kInteractableLayer);
  auto* target = tree->AddComponent<test::CountingTarget>();
  s.Run(0.1);
  EXPECT_TRUE(s.detection->IsHitting());
  EXPECT_TRUE(s.animator->GetBool("Chop"));

  // Nothing moves here: the detection has to notice the changed answer of a target already in its
  // box.
  target->canBeHit = false;
  s.Run(0.1);
  EXPECT_FALSE(s.detection->IsHitting());
  EXPECT_FALSE(s.animator->GetBool("Chop"));

  target->canBeHit = true;
  player->Fly(true);  // riding locks harvesting
  s.Run(0.1);
  EXPECT_FALSE(s.detection->IsHitting());
  player->Fly(false);
  s.Run(0.1);
  EXPECT_TRUE(s.detection->IsHitting());

  tree->transform().SetPosition({0, 0.5f, 1.5f});  // beyond the default box, within the upsized one
  s.Run(0.1);
  EXPECT_FALSE(s.detection->IsHitting());
  s.detection->SetToolUpsized(true);
  s.Run(0.1);
  EXPECT_TRUE(s.detection->IsHitting());
}

}  // namespace
}  // namespace pellora
