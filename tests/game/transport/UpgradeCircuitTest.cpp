/*
 * Checks upgrade tables on their own, then through a train circuit in a fixture world. Purchases
 * go through the circuit, which changes the train and writes the level to world data; saving,
 * rebuilding and loading the fixture then shows whether the level and its effect come back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/transport/Train.h"
#include "game/transport/Upgrade.h"
#include "TransportFixture.h"

using transport_test::TrainRow;
using transport_test::TransportFixture;

namespace {
// Builds one row per value, in level order, with the rest of each row left empty.
pellora::Upgrade Table(std::initializer_list<float> values) {
  pellora::Upgrade upgrade;
  for (float v : values) upgrade.m_Values.push_back(pellora::UpgradeValues{v, {}});
  return upgrade;
}
}  // namespace

TEST(Upgrade, EffectTextDifferencesAreTruncatedAndOneRowIsComplete) {
  struct Case {
    float from, to;
    int diff;
  };
  // The difference is a percentage, positive when the value drops. 0.8 is not exact in binary, so
  // 1.0 to 0.8 gives just under 20 and truncates to 19; 1.005 gives about -0.5 and truncates to 0.
  for (const Case c : {Case{1.0f, 1.25f, -25}, Case{1.0f, 0.75f, 25}, Case{1.0f, 0.8f, 19}, Case{1.0f, 1.005f, 0}}) {
    EXPECT_EQ(Table({c.from, c.to}).GetDiffNextLevel(), c.diff) << c.from << " -> " << c.to;
  }
  const pellora::Upgrade single = Table({3});
  EXPECT_TRUE(single.IsMaxLevel());
  EXPECT_FLOAT_EQ(single.Completion(), 1.0f);
  EXPECT_EQ(single.GetDiffNextLevel(), 0);
}

TEST(UpgradeCircuit, BuyingAddsAWagonSavesTheLevelAndARestartRestoresIt) {
  TransportFixture f({TrainRow()});
  f.Load();
  pellora::CircuitTrain* circuit = f.Train();
  ASSERT_NE(circuit, nullptr);
  EXPECT_EQ(circuit->GetTrain()->CarsCount, 3);
  // Too poor: nothing changes.
  EXPECT_FALSE(circuit->Upgrade(pellora::EUpgradeCircuit::WAGONS, false));
  EXPECT_EQ(f.Events("upgrade_station"), 0);
  f.currencyManager->GainCurrency(*f.stone, 8, pellora::EEARNTYPE::RESOURCES);
  EXPECT_TRUE(circuit->Upgrade(pellora::EUpgradeCircuit::WAGONS, false));
  EXPECT_EQ(circuit->GetTrain()->CarsCount, 4);
  EXPECT_EQ(circuit->GetTrain()->Wagons().size(), 4u);
  EXPECT_FLOAT_EQ(f.stone->Value(), 3.0f);
  // The default of -1 tells a missing key apart from a stored level 0.
  EXPECT_EQ(f.gameDataManager->GetWorldData()->GetIntOrDefault("UPGRADE_0_0__0", -1), 1);
  ASSERT_EQ(f.Events("upgrade_station"), 1);
  // At the last row: no further purchase.
  EXPECT_FALSE(circuit->Upgrade(pellora::EUpgradeCircuit::WAGONS, true));
  // A free upgrade (the rewarded row) costs nothing.
  EXPECT_TRUE(circuit->Upgrade(pellora::EUpgradeCircuit::TRAIN_SPEED, true));
  // The free flag skips the price but not the level cap, as the refused WAGONS purchase above
  // shows.
  EXPECT_FLOAT_EQ(circuit->GetTrain()->CurrentSpeedMultiplier(), 1.25f);
  f.gameDataManager->Save();

  f.Rebuild();
  f.Load();
  // The train is fetched again through the fixture, since the earlier pointer belongs to the world
  // before the rebuild.
  EXPECT_EQ(f.Train()->GetTrain()->CarsCount, 4);
  EXPECT_FLOAT_EQ(f.Train()->GetTrain()->CurrentSpeedMultiplier(), 1.25f);
  EXPECT_EQ(f.Train()->GetUpgradeCircuit()->Get(pellora::EUpgradeCircuit::WAGONS)->CurrentLevel(), 1);
}

TEST(UpgradeCircuit, ASavedLevelBeyondTheTableIsCappedAndLogged) {
  TransportFixture f({TrainRow()});
  f.Load();
  f.gameDataManager->GetWorldData()->SetInt("UPGRADE_0_0__0", 9);
  f.gameDataManager->Save();
  // Capture starts before the reload because the warning is raised while the saved level is
  // restored.
  engine::LogCapture log;
  f.Rebuild();
  f.Load();
  EXPECT_EQ(f.Train()->GetUpgradeCircuit()->Get(pellora::EUpgradeCircuit::WAGONS)->CurrentLevel(), 1);
  EXPECT_EQ(f.Train()->GetTrain()->CarsCount, 4);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Saved level 9 of WAGONS on tile T0"));
}

TEST(UpgradeCircuit, CantAffordAtLeastOneAndCompletion) {
  TransportFixture f({TrainRow()});
  f.Load();
  pellora::UpgradeCircuit* upgrades = f.Train()->GetUpgradeCircuit();
  EXPECT_TRUE(upgrades->CantAffordAtLeastOne());
  EXPECT_FLOAT_EQ(upgrades->Completion(), 0.0f);
  f.currencyManager->GainCurrency(*f.stone, 100, pellora::EEARNTYPE::RESOURCES);
  f.currencyManager->GainCurrency(*f.wood, 100, pellora::EEARNTYPE::RESOURCES);
  EXPECT_FALSE(upgrades->CantAffordAtLeastOne());
  f.Train()->Upgrade(pellora::EUpgradeCircuit::LOAD_SPEED, false);
  // One LOAD_SPEED purchase moves completion from 0 to a third.
  EXPECT_NEAR(upgrades->Completion(), 1.0f / 3.0f, 1e-6f);
  EXPECT_FLOAT_EQ(f.Train()->GetTrain()->GetLoadDuration(), 1.5f);
}
