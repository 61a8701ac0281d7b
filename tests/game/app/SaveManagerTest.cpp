/*
 * Checks that SaveManager saves every five seconds and once more on quitting, and that it writes
 * only the files whose data changed. The Game struct wires real currency and world data to a time
 * manager that just counts its saves, and injects them into the component. Tests change values,
 * advance the runtime and look at the files in the temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/app/IProtoTimeManager.h"
#include "game/app/SaveManager.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/GameDataManager.h"
#include "support/TempDir.h"

namespace {

// Save is called on idle rounds too, so its count gives the number of save rounds even when no
// file is written.
struct CountingTimeManager : pellora::IProtoTimeManager {
  int saves = 0;
  float TotalAppTime() const override { return 0; }
  float TotalPlayedTime() const override { return 0; }
  float LevelTime() const override { return 0; }
  void Save() override { ++saves; }
  bool HasData() const override { return false; }
  void StartTrackingAppTime() override {}
  void StartTrackingLevelTime() override {}
  void StopTrackingLevelTime() override {}
  void PauseTrackingLevelTime() override {}
  void ResumeTrackingLevelTime() override {}
};

struct Game {
  // Declared first, so that the folder is there before the other members are built and is
  // destroyed after them.
  testing_support::TempDir dir;
  pellora::CurrencySOImpl wood;
  CountingTimeManager time;
  pellora::GameDataManager data;
  std::unique_ptr<pellora::CurrencyManager> currencies;
  engine::di::Container container;
  engine::Runtime runtime;
  pellora::SaveManager* saveManager = nullptr;

  Game() {
    // Set before the currency manager is built; the name becomes part of the saved key,
    // Currency_Wood_value.
    wood.currencyName = "Wood";
    currencies = std::make_unique<pellora::CurrencyManager>(std::vector<pellora::CurrencySOImpl*>{&wood});
    data.SetCurrentWorldIDAndFetchData(0);
    container.BindInstance<CountingTimeManager, pellora::IProtoTimeManager>(time);
    container.BindInstance<pellora::GameDataManager>(data);
    container.BindInstance<pellora::CurrencyManager>(*currencies);
    // Created inactive, so that the component does not start before its dependencies are injected.
    // Activating it has to come last.
    auto* object = runtime.CreateScene("Game", 1).CreateGameObject("Save", nullptr, false);
    saveManager = object->AddComponent<pellora::SaveManager>();
    container.InjectGameObject(*object);
    object->SetActive(true);
  }
  std::filesystem::file_time_type Written(const std::string& name) const {
    return std::filesystem::last_write_time(dir.File(name));
  }
};

}  // namespace

TEST(SaveManager, SavesEveryFiveSecondsAndOnlyWhatChanged) {
  Game g;
  g.data.GetWorldData()->SetBool("TILE_0_0_0", true);
  g.wood.SetCurrency(3);
  g.runtime.Advance(4.9);
  EXPECT_EQ(g.time.saves, 0);
  EXPECT_FALSE(g.dir.Exists("World_0.data"));
  // 4.9 + 0.2 = 5.1 s, just past the first period.
  g.runtime.Advance(0.2);
  EXPECT_EQ(g.time.saves, 1);
  EXPECT_EQ(g.dir.Read("World_0.data"), R"({"TILE_0_0_0":true})");
  EXPECT_EQ(g.dir.Read("Save_Data.data"), R"({"Currency_Wood_value":3.0})");

  // An idle save writes no file.
  std::filesystem::remove(g.dir.File("World_0.data"));
  // With both files gone, any rewrite by the next save would bring them back and be noticed.
  std::filesystem::remove(g.dir.File("Save_Data.data"));
  g.runtime.Advance(5.0);
  EXPECT_EQ(g.time.saves, 2);
  EXPECT_FALSE(g.dir.Exists("World_0.data"));
  EXPECT_FALSE(g.dir.Exists("Save_Data.data"));
  // The global data was never changed in this test, so its file never appears.
  EXPECT_FALSE(g.dir.Exists("game_global_data.data"));
}

TEST(SaveManager, QuittingBetweenPeriodicSavesStillWritesEverything) {
  Game g;
  g.runtime.Advance(5.1);
  ASSERT_EQ(g.time.saves, 1);
  // At 7.1 s the next periodic save is still about three seconds away, so only quitting can
  // account for the second one.
  g.runtime.Advance(2.0);
  g.data.GetWorldData()->SetBool("TILE_2_0_0", true);
  g.data.GetGlobalData().SetString("biome_unlock_list", "Forest");
  g.wood.SetCurrency(7);
  g.runtime.Quit();
  EXPECT_EQ(g.time.saves, 2);
  EXPECT_EQ(g.dir.Read("World_0.data"), R"({"TILE_2_0_0":true})");
  EXPECT_EQ(g.dir.Read("game_global_data.data"), R"({"biome_unlock_list":"Forest"})");
  EXPECT_EQ(g.dir.Read("Save_Data.data"), R"({"Currency_Wood_value":7.0})");
  EXPECT_TRUE(pellora::SaveManager::IsQuitting());
}
