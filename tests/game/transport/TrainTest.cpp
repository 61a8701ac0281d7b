#include <gtest/gtest.h>

#include "game/transport/HubStation.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/Train.h"
#include "game/transport/Wagon.h"
#include "TransportFixture.h"

using transport_test::TrainRow;
using transport_test::TransportFixture;

namespace {

struct FullRow : TransportFixture {
  FullRow() : TransportFixture({TrainRow("PingPong", "\"m_UnlockAtStart\": true", "\"m_UnlockAtStart\": true")}) {
    Load();
    train = Train()->GetTrain();
    follower = train->GetTrackFollower();
  }
  pellora::Train* train = nullptr;
  pellora::TrackFollower* follower = nullptr;
};

}  // namespace

TEST(Train, LoadsAtTheReservoirAndCrossesTheStationInItsStopDurationPayingEveryWagon) {
  FullRow f;
  ASSERT_EQ(f.loadError, "");
  ASSERT_NE(f.train, nullptr);
  EXPECT_EQ(f.train->CarsCount, 3);
  ASSERT_EQ(f.train->Wagons().size(), 3u);
  // A restored train starts at the far end: run it back and forth until it has loaded and reached the
  // station once, timing its crossing.
  double enteredAt = -1;
  double crossing = -1;
  double now = 0;
  bool wasInStation = false;
  float stoneBefore = f.stone->Value();
  for (int i = 0; i < 6000 && crossing < 0; ++i) {
    f.runtime.Advance(0.02);
    now += 0.02;
    const double p = f.follower->GetPercent();
    const bool inStation = f.train->InSpecialTrack() && f.follower->Direction() == 1 && p > 0.5 && p < 0.75;
    if (inStation && !wasInStation) enteredAt = now;
    if (!inStation && wasInStation && enteredAt >= 0) crossing = now - enteredAt;
    wasInStation = inStation;
  }
  EXPECT_NEAR(crossing, 2.0, 0.1);
  f.runtime.Advance(0.5);
  // 3 wagons of 10, paid particle by particle over the stop with earn type TRAIN.
  EXPECT_NEAR(f.stone->Value() - stoneBefore, 30.0f, 1e-3f);
  EXPECT_EQ(f.train->FilledWagons, 0);
  EXPECT_FALSE(f.train->HasLoadedResources());
}

TEST(Train, AnEmptyTrainRunsThroughTheStation) {
  FullRow f;
  // Placed just before the station running forward, with nothing loaded.
  f.follower->ForceStep(0.45);
  const float before = f.stone->Value();
  f.runtime.Advance(5.0);
  EXPECT_EQ(f.stone->Value(), before);
}

TEST(HubStation, PaysFilledWagonsTimesBaseWithItsPowerupMultiplier) {
  struct Case {
    int filled, cars;
    bool powerup;
    float paid;
  };
  for (const Case c : {Case{3, 3, false, 30}, Case{7, 7, false, 70}, Case{3, 3, true, 60}, Case{0, 3, false, 0}}) {
    FullRow f;
    pellora::HubStation* station = f.Tile(4)->gameObject().GetComponentInChildren<pellora::HubStation>(true);
    ASSERT_NE(station, nullptr);
    f.follower->Lock();  // the train stands aside; the station is called by hand
    f.train->UpdateCarsCount(c.cars, true);
    f.train->FilledWagons = c.filled;
    if (c.powerup) station->ActivatePowerup();
    const float before = f.stone->Value();
    station->OnEnter(*f.train);
    f.runtime.Advance(3.0);
    EXPECT_NEAR(f.stone->Value() - before, c.paid, 1e-3f) << c.filled << " of " << c.cars;
    EXPECT_EQ(f.train->FilledWagons, c.filled > 0 ? 0 : c.filled);
  }
}

TEST(Wagon, ShowsAndHidesItsLoadFromTheBottom) {
  FullRow f;
  pellora::Wagon* wagon = f.train->GetWagonByID(0);
  ASSERT_NE(wagon, nullptr);
  EXPECT_EQ(wagon->VisibleLoad(), 0);
  wagon->Fill(0.55f);
  EXPECT_EQ(wagon->VisibleLoad(), 2);
  wagon->Fill(1.0f);
  EXPECT_EQ(wagon->VisibleLoad(), 4);
  wagon->UnFill(0.55f);  // hides elements 3 and 2
  EXPECT_EQ(wagon->VisibleLoad(), 2);
  wagon->UnFill(0);
  EXPECT_EQ(wagon->VisibleLoad(), 0);
}

TEST(Train, MoreWagonsJoinBehindTheTrainEmpty) {
  FullRow f;
  f.train->FilledWagons = 3;
  f.train->UpdateCarsCount(5, false);
  ASSERT_EQ(f.train->Wagons().size(), 5u);
  EXPECT_EQ(f.train->FilledWagons, 3);
  EXPECT_NEAR(f.follower->SizeBackUpdated(), 0.5 + 5.0, 1e-6);
  // Wagon 4 stands m_SizeBack + 4 * m_SizeWagon behind the locomotive (both 1 here) on the straight row.
  f.follower->ForceStep(0.5);
  const float locomotive = f.follower->transform().position().x;
  EXPECT_NEAR(locomotive - f.train->GetWagonByID(4)->transform().position().x, 5.0f, 1e-3f);
}
