// A small world for the map tests: content text loaded through the world's registrations, a scene with
// a host, the world services bound in a container, and recorders standing in for analytics and ads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IGameEventManager.h"
#include "game/world/IMappingManager.h"
#include "game/fx/FeedbackEvent.h"
#include "game/world/MapManager.h"
#include "game/fx/RenderContent.h"
#include "game/world/WorldContent.h"
#include "game/world/WorldData.h"
#include "support/TempDir.h"

namespace world_test {

struct RecordingEvents : pellora::IGameEventManager {
  std::vector<std::pair<std::string, pellora::EventProperties>> events;
  void TrackEvent(const std::string& type, const pellora::EventProperties& properties) override {
    events.emplace_back(type, properties);
  }
};

struct RecordingAds : pellora::IGameAdsManager {
  std::vector<float> interstitials;
  int banners = 0;
  void ShowInterstitial(float spacing) override { interstitials.push_back(spacing); }
  void ShowBanner() override { ++banners; }
  void HideBanner() override {}
};

struct CountingMapping : pellora::IMappingManager {
  int clears = 0;
  void Clear() override { ++clears; }
};

// A feedback whose end the test decides.
struct ManualFeedback : pellora::FeedbackEventTile {
  std::vector<std::function<void()>> pending;
  void Play(std::function<void()> onEnd) override { pending.push_back(std::move(onEnd)); }
  void End() {
    auto callbacks = std::move(pending);
    for (auto& c : callbacks) c();
  }
};

// Records its tile's activations from the moment the map is built (before the map restores it).
struct ActivationRecorder : engine::Component {
  std::vector<bool> activations;
  void Awake() override {
    if (auto* tile = gameObject().GetComponentInParent<pellora::Tile>()) {
      tile->OnActivate.Add([this](bool init) { activations.push_back(init); });
    }
  }
};

// One tile as content: `extra` is spliced into the TileHexa component, `children` into the tile.
inline std::string TileJson(const std::string& name, float x, float y, float z, const std::string& extra = "",
                            const std::string& children = "") {
  std::string json = "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(x) + ", " +
                     std::to_string(y) + ", " + std::to_string(z) +
                     "], \"components\": [{\"type\": \"TileHexa\"" + (extra.empty() ? "" : ", " + extra) +
                     "}]";
  if (!children.empty()) json += ", \"children\": [" + children + "]";
  return json + "}";
}

// A world template "World_<id>" with the given biome groups (each a JSON object text) and its asset.
inline std::string WorldJson(int id, const std::string& groups) {
  const std::string name = "World_" + std::to_string(id);
  return "{\"templates\": [{\"name\": \"" + name +
         "\", \"components\": [{\"type\": \"Map\", \"distancesBetweenTilesCenters\": [10, 10]}], "
         "\"children\": [" +
         groups + "]}], \"assets\": [{\"type\": \"WorldData\", \"name\": \"W" + std::to_string(id) +
         "\", \"id\": " + std::to_string(id) + ", \"map\": {\"template\": \"" + name + "\"}}]}";
}

inline std::string BiomeGroup(const std::string& biome, const std::string& tiles) {
  return "{\"name\": \"" + biome + "\", \"components\": [{\"type\": \"BiomeInfo\", \"BiomeType\": \"" +
         biome + "\"}], \"children\": [" + tiles + "]}";
}

class WorldFixture {
 public:
  // Each text is one content file; the worlds are every WorldData asset, in file order.
  explicit WorldFixture(const std::vector<std::string>& files) : content(registry) {
    pellora::RegisterWorldContent(registry);
    pellora::RegisterRenderContent(registry);
    registry.RegisterComponent<ManualFeedback>("ManualFeedback");
    registry.RegisterComponent<ActivationRecorder>("ActivationRecorder");
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string error;
      if (!content.LoadText(files[i], "fixture" + std::to_string(i) + ".json", &error)) loadError = error;
    }
    scene = &runtime.CreateScene("Game", 1);
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    Rebuild();
  }

  // A fresh game scene scope over the same data folder (a restart of the game).
  void Rebuild() {
    if (mapManager && mapManager->CurrentMap())
      runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
    container = std::make_unique<engine::di::Container>();
    mapManager.reset();
    gameDataManager = std::make_unique<pellora::GameDataManager>();
    mapManager = std::make_unique<pellora::MapManager>(*container, *gameDataManager, mapping,
                                                       content.AssetsOfType<pellora::WorldData>(), *host);
    container->BindInstance<pellora::GameDataManager>(*gameDataManager);
    container->BindInstance<pellora::MapManager>(*mapManager);
    container->BindInstance<RecordingEvents, pellora::IGameEventManager>(events);
    container->BindInstance<RecordingAds, pellora::IGameAdsManager>(ads);
  }

  pellora::Map& Map() const { return *mapManager->CurrentMap(); }
  pellora::Tile* Tile(int x, int y, int h = 0) const { return mapManager->GetTile({x, y}, h); }

  testing_support::TempDir dir;
  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content;
  std::string loadError;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::Component* host = nullptr;
  RecordingEvents events;
  RecordingAds ads;
  CountingMapping mapping;
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameDataManager;
  std::unique_ptr<pellora::MapManager> mapManager;
};

}  // namespace world_test
