#include <gtest/gtest.h>

#include "game/transport/TrackConditions.h"
#include "game/transport/TrackFollower.h"
#include "TransportFixture.h"

using transport_test::TrackTile;
using transport_test::TransportFixture;

namespace {

// A walker's path over tiles 0, 2 and 4; `conditions` are extra components on the piece of tile 2.
std::string PathRow(const std::string& startFlags, const std::string& conditions = "") {
  std::string tiles =
      TrackTile(0, startFlags,
                "\"m_TrackStep\": \"START\", \"m_TrackType\": \"PATH\", \"m_FollowType\": \"Normal\", "
                "\"m_ObjectFollower\": {\"template\": \"Walker\"}") +
      "," + TrackTile(2, "\"m_CanUnlock\": true", "", "", "", conditions) + "," +
      TrackTile(4, "\"m_CanUnlock\": true", "\"m_TrackStep\": \"END\"");
  return world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles));
}

pellora::TrackFollower* Follower(const TransportFixture& f) {
  return f.Circuit()->FollowerObject()->GetComponent<pellora::TrackFollower>();
}

}  // namespace

TEST(TrackFollower, StopsBeforeTheEndOfAGrowingCircuitAndGoesOnWhenItGrows) {
  TransportFixture f({PathRow("\"m_UnlockAtStart\": true")});
  ASSERT_EQ(f.loadError, "");
  f.Load();
  pellora::TrackFollower* follower = Follower(f);
  std::vector<std::pair<bool, bool>> ends;
  follower->OnReachEnd.Add([&](bool realEnd, bool init) { ends.emplace_back(realEnd, init); });
  // Restored at load: it stands at the unlock limit of its one-piece circuit, 10 - 1 - 2 units in.
  EXPECT_NEAR(follower->Percent(), 0.7, 1e-6);
  EXPECT_FALSE(follower->IsTravelling());
  f.Tile(2)->Activate(false);
  EXPECT_TRUE(follower->IsTravelling());
  f.runtime.Advance(4.0);
  // 20 units long now: it waits at 1 - 3 / 20, having said it stopped short.
  EXPECT_NEAR(follower->Percent(), 0.85, 1e-6);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(false, false));
  f.Tile(4)->Activate(false);
  f.runtime.Advance(4.0);
  EXPECT_NEAR(follower->Percent(), 1.0, 1e-6);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1], std::make_pair(true, false));
  EXPECT_NEAR(follower->transform().position().x, 25.0f, 1e-3f);
}

TEST(TrackFollower, ConditionsFireOnceNewestFirstAndRestoringFiresThemAsInitialising) {
  const std::string conditions =
      "{\"name\": \"A\", \"components\": [{\"type\": \"TrackConditionStopAtPercentage\", \"m_Percentage\": 0.5, \"m_NeedCircuitFull\": false}]}";
  TransportFixture f({PathRow("\"m_UnlockAtStart\": true", conditions)});
  ASSERT_EQ(f.loadError, "");
  f.Load();
  pellora::TrackFollower* follower = Follower(f);
  std::vector<std::string> fired;
  follower->AddConditionTrigger(0.4, [&](bool init) { fired.push_back(init ? "first+" : "first"); }, false);
  follower->AddConditionTrigger(0.4, [&](bool init) { fired.push_back(init ? "second+" : "second"); }, false);
  f.Tile(2)->Activate(false);
  f.runtime.Advance(6.0);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0], "second");
  EXPECT_EQ(fired[1], "first");
  // The stop condition at 0.5 of the whole circuit (then 20 long) locked it there.
  EXPECT_TRUE(follower->IsLocked());
  const double stoppedAt = follower->Percent();
  f.runtime.Advance(2.0);
  EXPECT_NEAR(follower->Percent(), stoppedAt, 1e-9);
  EXPECT_EQ(follower->PendingTriggers(), 0u);
  f.gameDataManager->Save();

  // A restart: the walker is put at the end of its circuit and the stop condition it passed fires as
  // initialising, placing it exactly at its percent.
  f.Rebuild();
  f.Load();
  follower = Follower(f);
  EXPECT_TRUE(follower->IsLocked());
  EXPECT_NEAR(follower->Percent(), 0.5, 1e-9);
  EXPECT_NEAR(follower->transform().position().x, 5.0f, 1e-3f);
}

TEST(TrackFollower, PingPongTrainTurnsBackWhenItsRearReachesTheStart) {
  TransportFixture f({transport_test::TrainRow("PingPong", "\"m_UnlockAtStart\": true", "\"m_UnlockAtStart\": true")});
  ASSERT_EQ(f.loadError, "");
  f.Load();
  pellora::TrackFollower* follower = Follower(f);
  ASSERT_EQ(follower->FollowType(), pellora::EFollowType::PingPong);
  double lowestRear = 1;
  int turns = 0;
  int last = follower->Direction();
  for (int i = 0; i < 3000; ++i) {
    f.runtime.Advance(0.02);
    if (follower->Direction() != last) ++turns;
    last = follower->Direction();
    if (follower->Direction() == -1) lowestRear = std::min(lowestRear, follower->GetPercent());
  }
  EXPECT_GE(turns, 2);
  // It turns at the first step whose rear is at or behind 0, never far past it.
  EXPECT_LE(lowestRear, 0.0);
  EXPECT_GT(lowestRear, -0.02);
}
