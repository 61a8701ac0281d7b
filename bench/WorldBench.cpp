// The world at scale: laying out and restoring a generated world of 5,000 tiles (every one saved as
// unlocked, each with its six unlock data), and the save that follows one change. Figures in ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "game/compose/GameContent.h"
#include "game/app/NullGameAdsManager.h"
#include "game/app/NullGameEventManager.h"
#include "game/app/NullMappingManager.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"
#include "game/world/WorldData.h"

namespace {

using Json = nlohmann::json;
constexpr int kColumns = 100;
constexpr int kRows = 50;  // 5,000 tiles

const char* kDirections[] = {"TOP_LEFT", "TOP_RIGHT", "LEFT", "RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT"};

// The same shape as the shipped worlds: biome groups of tiles, each with its ground and unlock data.
std::string GeneratedWorld() {
  Json tiles = Json::array();
  for (int row = 0; row < kRows; ++row) {
    for (int i = 0; i < kColumns; ++i) {
      const int col = 2 * i + (row % 2);
      Json datas = Json::array();
      for (const char* direction : kDirections) {
        datas.push_back(
            {{"m_Direction", direction},
             {"m_NextTiles", Json::array({{{"m_Auto", true}}})},
             {"m_CurrencyObjectives", Json::array({{{"currency", {{"asset", "Wood"}}}, {"amount", 10}}})}});
      }
      tiles.push_back(
          {{"name", "Tile_" + std::to_string(col) + "_" + std::to_string(row)},
           {"position", {col * 17.3205 / 2, 0, row * 15.0}},
           {"components",
            Json::array({{{"type", "TileHexa"}, {"m_CanUnlock", true}, {"m_UnlockDatas", datas}}})},
           {"children", Json::array({{{"name", "Ground"},
                                      {"layer", "Walkable"},
                                      {"components", Json::array({{{"type", "HexPrismCollider"},
                                                                   {"radius", 10},
                                                                   {"orientation", "PointyTop"}}})}}})}});
    }
  }
  Json world = {
      {"templates",
       Json::array(
           {{{"name", "World_0"},
             {"components",
              Json::array({{{"type", "Map"}, {"distancesBetweenTilesCenters", {17.3205, 15}}}})},
             {"children",
              Json::array({{{"name", "Forest"},
                            {"components", Json::array({{{"type", "BiomeInfo"}, {"BiomeType", "Forest"}}})},
                            {"children", tiles}}})}}})},
      {"assets",
       Json::array(
           {{{"type", "CurrencySO"}, {"name", "Wood"}, {"currencyName", "Wood"}},
            {{"type", "WorldData"}, {"name", "Big"}, {"id", 0}, {"map", {{"template", "World_0"}}}}})}};
  return world.dump();
}

// Every tile saved as unlocked.
std::string SavedWorld() {
  Json saved = Json::object();
  for (int row = 0; row < kRows; ++row) {
    for (int i = 0; i < kColumns; ++i) {
      saved["TILE_" + std::to_string(2 * i + (row % 2)) + "_" + std::to_string(row) + "_0"] = true;
    }
  }
  return saved.dump();
}

struct BigWorld {
  std::string folder;
  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content{registry};
  engine::Runtime runtime;
  engine::Component* host = nullptr;
  engine::di::Container container;
  std::unique_ptr<pellora::GameDataManager> data;
  std::unique_ptr<pellora::CurrencyManager> currencies;
  pellora::NullMappingManager mapping;
  pellora::NullGameEventManager events;
  pellora::NullGameAdsManager ads;
  std::unique_ptr<pellora::MapManager> maps;

  BigWorld() {
    engine::Log::SetConsoleMinimum(engine::LogType::Error);
    folder = (std::filesystem::temp_directory_path() / "pellora-world-bench").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::platform::DataFolder::SetPersistentDataPath(folder);
    std::ofstream(folder + "/World_0.data") << SavedWorld();
    pellora::GameContent::Register(registry);
    std::string error;
    if (!content.LoadText(GeneratedWorld(), "generated.json", &error)) {
      std::fprintf(stderr, "world_bench: %s\n", error.c_str());
      std::abort();
    }
    host = runtime.CreateScene("Game", 1).CreateGameObject("Host")->AddComponent<engine::Component>();
    data = std::make_unique<pellora::GameDataManager>();
    currencies = std::make_unique<pellora::CurrencyManager>(content.AssetsOfType<pellora::CurrencySOImpl>());
    maps = std::make_unique<pellora::MapManager>(container, *data, mapping,
                                                 content.AssetsOfType<pellora::WorldData>(), *host);
    container.BindInstance<pellora::GameDataManager>(*data);
    container.BindInstance<pellora::MapManager>(*maps);
    container.BindInstance<pellora::NullGameEventManager, pellora::IGameEventManager>(events);
    container.BindInstance<pellora::NullGameAdsManager, pellora::IGameAdsManager>(ads);
  }
  ~BigWorld() {
    if (maps->CurrentMap() != nullptr) runtime.DestroyImmediate(&maps->CurrentMap()->gameObject());
    std::filesystem::remove_all(folder);
  }
  // What the periodic save writes, the time manager aside.
  void Save() {
    data->Save();
    currencies->Save();
    engine::platform::Preferences::Save();
  }
};

void ReportMilliseconds(benchmark::State& state) {
  state.counters["tiles"] = kColumns * kRows;
}

void BM_LoadAndActivate5000Tiles(benchmark::State& state) {
  BigWorld world;
  world.maps->LoadWorld(0);
  world.Save();  // the first load marks every restored tile; later loads start from a clean store
  for (auto _ : state) {
    world.maps->LoadWorld(0);
    benchmark::DoNotOptimize(world.maps->CurrentMap());
  }
  int unlocked = 0;
  if (const pellora::Map* map = world.maps->CurrentMap()) {
    for (const pellora::Tile* tile : map->RegisteredTiles()) unlocked += tile->IsUnlocked() ? 1 : 0;
  }
  state.counters["unlocked"] = unlocked;
  ReportMilliseconds(state);
}
BENCHMARK(BM_LoadAndActivate5000Tiles)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveAfterOneChange(benchmark::State& state) {
  BigWorld world;
  world.maps->LoadWorld(0);
  world.Save();
  pellora::CurrencySOImpl* wood = world.currencies->Currencies().front();
  float amount = 0;
  for (auto _ : state) {
    wood->SetCurrency(amount += 1);  // one change: a harvest
    world.Save();
  }
  ReportMilliseconds(state);
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_SaveAfterOneTileUnlock(benchmark::State& state) {
  BigWorld world;
  world.maps->LoadWorld(0);
  world.Save();
  pellora::KeyValueJsonStore* store = world.data->GetWorldData();
  for (auto _ : state) {
    store->SetBool("TILE_0_0_0", true);  // one change in the 5,000-key world store
    world.Save();
  }
  ReportMilliseconds(state);
}
BENCHMARK(BM_SaveAfterOneTileUnlock)->Unit(benchmark::kMillisecond);

void BM_IdleSave(benchmark::State& state) {
  BigWorld world;
  world.maps->LoadWorld(0);
  world.Save();
  const auto written = std::filesystem::last_write_time(world.folder + "/World_0.data");
  for (auto _ : state) world.Save();
  state.counters["files_written"] =
      std::filesystem::last_write_time(world.folder + "/World_0.data") == written ? 0 : 1;
}
BENCHMARK(BM_IdleSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
