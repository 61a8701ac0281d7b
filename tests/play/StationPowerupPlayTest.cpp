// World 0's station as the generated world places it: the train income powerup, taken while the meadow
// train runs, raises what the station pays for a stop by the station's multiplier, and its end brings
// the payout back to filled wagons x base amount.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/powerups/PowerupManager.h"
#include "game/transport/HubStation.h"
#include "game/transport/Train.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"
#include "support/TempDir.h"

namespace {

struct Payout {
  float amount = 0;
  float fullReward = 0;  // filled wagons x base amount
  bool powerupOn = false;
  float multiplier = 1;
};

class MeadowTrain {
 public:
  MeadowTrain() {
    engine::Log::SetConsoleMinimum(engine::LogType::Error);
    pellora::app::Options options;
    options.headless = true;
    options.contentDir = testing_support::SourceDir() + "/content";
    options.dataDir = data_.Path();
    ok_ = session_.Start(options, error_);
    const double dt = session_.runtime().FrameDuration();
    for (int frame = 0; ok_ && !session_.launched() && frame < 600; ++frame) ok_ = session_.Frame(dt, error_);
    token_ = pellora::HubStation::OnAnyPayout.Add(
        [this](pellora::HubStation& station, pellora::Train& train, float paid) {
          const pellora::TrackTrainReward reward = train.GetTrackReward();
          // The train is emptied by the last particle; what it carried is the payout without the powerup.
          payouts_.push_back({paid, static_cast<float>(lastFilled_ * reward.m_BaseAmountPerCar),
                              station.IsPowerupActive(), station.powerupMulitplier});
        });
  }
  ~MeadowTrain() {
    pellora::HubStation::OnAnyPayout.Remove(token_);
    session_.Quit();
  }

  bool Ok() const { return ok_ && session_.launched(); }
  const std::string& Error() const { return error_; }
  pellora::app::GameSession& Session() { return session_; }
  const std::vector<Payout>& Payouts() const { return payouts_; }

  // Opens the circuit's cells in play, as paid zones would.
  void OpenMeadowCircuit() {
    for (glm::ivec2 cell : {glm::ivec2{-3, 1}, glm::ivec2{-1, 1}, glm::ivec2{1, 1}}) {
      if (pellora::Tile* tile = session_.mapManager()->GetTile(cell, 0)) {
        if (!tile->IsUnlocked()) tile->Activate(false);
      }
    }
  }

  // Steps until `count` payouts were made, or `limit` simulated seconds went by.
  void RunUntilPayouts(std::size_t count, double limit) {
    const double dt = session_.runtime().FrameDuration();
    for (double t = 0; ok_ && t < limit && payouts_.size() < count; t += dt) {
      for (pellora::Train* train : Trains())
        lastFilled_ = train->FilledWagons > 0 ? train->FilledWagons : lastFilled_;
      ok_ = session_.Frame(dt, error_);
    }
  }

 private:
  std::vector<pellora::Train*> Trains() { return session_.runtime().FindObjectsOfType<pellora::Train>(); }

  testing_support::TempDir data_;
  pellora::app::GameSession session_;
  std::string error_;
  bool ok_ = false;
  engine::EventToken token_ = 0;
  int lastFilled_ = 0;
  std::vector<Payout> payouts_;
};

}  // namespace

TEST(StationPowerup, TheTrainIncomePowerupMultipliesTheMeadowStationsPayout) {
  MeadowTrain game;
  ASSERT_TRUE(game.Ok()) << game.Error();
  game.OpenMeadowCircuit();
  game.RunUntilPayouts(1, 240);
  ASSERT_EQ(game.Payouts().size(), 1u) << "the meadow train never paid at its station";
  const Payout plain = game.Payouts()[0];
  EXPECT_FALSE(plain.powerupOn);
  EXPECT_GT(plain.fullReward, 0.0f);
  EXPECT_NEAR(plain.amount, plain.fullReward, 1e-3);

  auto* powerups = game.Session().gameContainer()->TryResolve<pellora::PowerupManager>();
  ASSERT_NE(powerups, nullptr);
  powerups->ActivatePowerup(pellora::PowerupType::TRAIN_COLLECT_RESOURCES_UP, 0);
  game.RunUntilPayouts(2, 240);
  ASSERT_EQ(game.Payouts().size(), 2u);
  const Payout boosted = game.Payouts()[1];
  EXPECT_TRUE(boosted.powerupOn) << "the station's reactor did not switch the station's powerup on";
  EXPECT_GT(boosted.multiplier, 1.0f);
  EXPECT_NEAR(boosted.amount, std::nearbyint(boosted.multiplier * boosted.fullReward), 1e-2);

  // The powerup runs out (its minutes pass at once here): the next stop pays the plain amount again.
  pellora::PowerupBase& income = powerups->GetPowerupByType(pellora::PowerupType::TRAIN_COLLECT_RESOURCES_UP);
  income.UpdatePowerUpTimer(24 * 3600.0f);
  ASSERT_FALSE(income.IsActive());
  game.RunUntilPayouts(3, 240);
  ASSERT_EQ(game.Payouts().size(), 3u);
  EXPECT_FALSE(game.Payouts()[2].powerupOn);
  EXPECT_NEAR(game.Payouts()[2].amount, game.Payouts()[2].fullReward, 1e-3);
}
