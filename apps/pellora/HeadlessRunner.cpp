#include "HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <iostream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/AutoRotation.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/GameContent.h"
#include "game/app/Preload.h"
#include "game/app/GameInstaller.h"
#include "game/app/ProjectInstaller.h"
#include "game/kits/events/MarketDistributionBehaviour.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/EDirectionHexa.h"
#include "game/world/MapManager.h"

namespace pellora::app {

namespace {

// Counts the runs made on a data folder, so that a run shows which saves it continues.
constexpr const char* kRunsKey = "Headless_Runs";
constexpr const char* kGameSceneTemplate = "GameScene";

// The test hook of --unlock-tiles: opens locked tiles next to open ones through the same activation as
// a paid zone (in play: biome, analytics, feedbacks). Returns how many were opened.
int UnlockTiles(MapManager& mapManager, int count) {
  Map* map = mapManager.CurrentMap();
  if (map == nullptr) return 0;
  int opened = 0;
  while (opened < count) {
    Tile* next = nullptr;
    for (Tile* tile : map->RegisteredTiles()) {
      if (!tile->IsUnlocked()) continue;
      for (int d = 0; d < 6 && next == nullptr; ++d) {
        for (Tile* neighbour : mapManager.GetNextTiles(*tile, static_cast<EDirectionHexa>(d))) {
          if (!neighbour->IsUnlocked()) {
            next = neighbour;
            break;
          }
        }
      }
      if (next != nullptr) break;
    }
    if (next == nullptr) break;
    next->Activate(false);
    ++opened;
  }
  return opened;
}

struct WorldSummary {
  int world = -1;
  int tilesTotal = 0;
  int tilesUnlocked = 0;
  std::vector<std::string> biomesReached;
  std::vector<std::pair<std::string, float>> currencies;
};

WorldSummary Summarise(const MapManager& mapManager, const CurrencyManager& currencyManager) {
  WorldSummary summary;
  summary.world = mapManager.GetCurrentWorldID();
  if (const Map* map = mapManager.CurrentMap()) {
    for (const Tile* tile : map->RegisteredTiles()) {
      ++summary.tilesTotal;
      if (tile->IsUnlocked()) ++summary.tilesUnlocked;
    }
  }
  for (BiomeType biome : mapManager.BiomeTypesOrderedByUnlock())
    summary.biomesReached.push_back(BiomeTypeName(biome));
  for (const CurrencySOImpl* currency : currencyManager.Currencies()) {
    summary.currencies.emplace_back(currency->CurrencyName(), currency->Value());
  }
  return summary;
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();

  // The content, then the two scopes, then the scenes: torn down in the reverse order, so that every
  // component is gone before the services it was given, and every service before the assets.
  engine::content::TypeRegistry registry;
  GameContent::Register(registry);
  engine::content::ContentDatabase content(registry);
  const std::string contentDir = options.contentDir.empty() ? PELLORA_CONTENT_DIR : options.contentDir;
  std::string error;
  if (!GameContent::Load(content, contentDir, &error)) {
    std::cerr << "pellora: cannot load the content: " << error << "\n";
    return 1;
  }
  const engine::ObjectTemplate* gameSceneTemplate = content.FindTemplate(kGameSceneTemplate);
  if (gameSceneTemplate == nullptr) {
    std::cerr << "pellora: the content in " << contentDir << " has no " << kGameSceneTemplate
              << " template\n";
    return 1;
  }

  const std::string deploymentPath =
      options.deploymentFile.empty() ? contentDir + "/" + DeploymentSettings::kContentPath : options.deploymentFile;
  DeploymentSettings deployment = DeploymentSettings::Load(deploymentPath);
  if (!options.collector.empty()) deployment = deployment.WithCollector(options.collector);

  // The containers outlive the runtime: every component is gone before the services it was given.
  engine::di::Container projectContainer;
  std::unique_ptr<engine::di::Container> gameContainer;
  engine::Runtime runtime;

  const int runs = engine::platform::Preferences::GetInt(kRunsKey, 0) + 1;
  engine::platform::Preferences::SetInt(kRunsKey, runs);

  // Scene 1, the game: its composition root binds the scene's services, then the scene is injected.
  MapManager* mapManager = nullptr;
  CurrencyManager* currencyManager = nullptr;
  std::string compositionError;
  runtime.RegisterScene(Preload::kGameSceneIndex, "Game", [&](engine::Scene& game) {
    gameContainer = std::make_unique<engine::di::Container>(&projectContainer);
    try {
      engine::GameObject* sceneRoot =
          game.Instantiate(*gameSceneTemplate, nullptr, [&](engine::GameObject& root) {
            auto* installer = root.GetComponentInChildren<GameInstaller>(true);
            if (installer == nullptr) throw engine::di::CompositionError("the game scene has no GameInstaller");
            installer->InstallBindings(*gameContainer);
            gameContainer->InjectGameObject(root);
          });
      if (sceneRoot == nullptr) {
        compositionError = "the game scene could not be built";
        return;
      }
      mapManager = &gameContainer->Resolve<MapManager>();
      currencyManager = &gameContainer->Resolve<CurrencyManager>();
    } catch (const engine::di::CompositionError& e) {
      compositionError = e.what();
    }
  });

  // Scene 0, loading: the application's composition root and the launch gate, which loads scene 1
  // once the coordinator is ready, the ads kit has started and consent is answered.
  Preload* preload = nullptr;
  try {
    engine::Scene& loading = runtime.CreateScene("Loading", 0);
    engine::FunctionTemplate projectContext("ProjectContext", [&](engine::GameObject& root) {
      auto* installer = root.AddComponent<ProjectInstaller>();
      installer->marketDistributionBehaviour = root.AddComponent<MarketDistributionBehaviour>();
      installer->deployment = &deployment;
      installer->projectKey = deployment.projectKey;
      installer->iosStoreId = deployment.iosStoreId;
      preload = root.AddComponent<Preload>();
      engine::GameObject* canvas = root.scene().CreateGameObject("LoadingCanvas", &root);
      preload->m_LoadingCanvas = canvas;
      preload->m_CanvasGroup = canvas->AddComponent<engine::CanvasGroup>();
      auto* spinner = root.scene().CreateGameObject("Spinner", canvas)->AddComponent<AutoRotation>();
      spinner->speed_z = -180;
      preload->m_AutoRotation = spinner;
    });
    loading.Instantiate(projectContext, nullptr, [&](engine::GameObject& root) {
      root.GetComponent<ProjectInstaller>()->InstallBindings(projectContainer);
      projectContainer.InjectGameObject(root);
    });
  } catch (const engine::di::CompositionError& e) {
    std::cerr << "pellora: " << e.what() << "\n";
    return 1;
  }

  const double frameDuration = runtime.FrameDuration();
  const auto frames = static_cast<long long>(std::llround(options.seconds / frameDuration));
  int unlockedByHook = 0;
  bool launched = false;
  for (long long i = 0; i < frames; ++i) {
    runtime.Frame(frameDuration);
    if (!compositionError.empty()) {
      std::cerr << "pellora: " << compositionError << "\n";
      return 1;
    }
    if (!launched && mapManager != nullptr && mapManager->CurrentMap() != nullptr) {
      // The launcher has laid out the current world.
      launched = true;
      if (options.world) mapManager->LoadWorld(*options.world);
      unlockedByHook = UnlockTiles(*mapManager, options.unlockTiles);
    }
  }
  if (mapManager == nullptr || currencyManager == nullptr) {
    std::cerr << "pellora: the game did not get past the loading screen in " << options.seconds
              << " simulated seconds\n";
    return 1;
  }

  const WorldSummary world = Summarise(*mapManager, *currencyManager);
  runtime.Quit();
  engine::platform::Preferences::Save();
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  // Rounded to the microsecond: the clock adds up frame durations.
  const double simulated = std::round(engine::Time::TimeSinceStart() * 1e6) / 1e6;

  if (options.json) {
    nlohmann::ordered_json summary;
    summary["simulatedSeconds"] = simulated;
    summary["frames"] = engine::Time::FrameCount();
    summary["wallSeconds"] = wall;
    summary["framesPerWallSecond"] = wall > 0 ? static_cast<double>(engine::Time::FrameCount()) / wall : 0.0;
    summary["dataDir"] = engine::platform::DataFolder::PersistentDataPath();
    summary["runs"] = runs;
    summary["world"] = world.world;
    summary["tilesTotal"] = world.tilesTotal;
    summary["tilesUnlocked"] = world.tilesUnlocked;
    summary["tilesUnlockedByHook"] = unlockedByHook;
    summary["biomesReached"] = world.biomesReached;
    nlohmann::ordered_json currencies = nlohmann::ordered_json::object();
    for (const auto& [name, value] : world.currencies) currencies[name] = value;
    summary["currencies"] = currencies;
    out << summary.dump() << '\n';
  } else {
    out << "Pellora (headless): " << simulated << " s simulated in " << engine::Time::FrameCount()
        << " frames, " << wall << " s of wall time\n"
        << "World " << world.world << ": " << world.tilesUnlocked << " of " << world.tilesTotal
        << " tiles open\n"
        << "Data folder " << engine::platform::DataFolder::PersistentDataPath() << " (run " << runs << ")\n";
  }
  return 0;
}

}  // namespace pellora::app
