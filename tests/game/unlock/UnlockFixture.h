// A small hexagonal world for the unlock tests: currencies, a zone template with a flight the test lands
// by hand, tiles whose unlock data the test writes, and every service the zones are injected with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/resources/PoolManager.h"
#include "game/resources/ResourceAnimationPlayerToTile.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/TileUnlockZoneGroupHexa.h"
#include "game/unlock/TileUnlockZoneHexa.h"
#include "game/unlock/UnlockContent.h"
#include "game/world/GameServices.h"
#include "game/world/IHapticManager.h"
#include "game/world/MappingManager.h"
#include "game/world/WorldFixture.h"

namespace unlock_test {

// Keeps every flight until the test lands it.
struct ManualFlight : pellora::ResourceAnimationPlayerToTile {
  struct Flight {
    glm::vec3 target;
    float duration;
    int count;
    Callback callback;
  };
  std::vector<Flight> flights;

  using pellora::ResourceAnimationPlayerToTile::PopParticles;
  // Records the call instead of animating it. The currency isn't kept, so a test tells flights
  // apart by target, duration and count. The using-declaration above keeps the base's other
  // overloads callable, which this override would otherwise hide.
  void PopParticles(pellora::CurrencySOImpl* /*currency*/, int count, float duration, const glm::vec3& position,
                    Callback endCallback) override {
    flights.push_back({position, duration, count, std::move(endCallback)});
  }
  void LandAll() {
    // The list is taken out before any callback runs: a callback that starts a new flight would
    // push into the vector being walked and could invalidate the loop. Such a flight waits for the
    // next LandAll.
    auto landing = std::move(flights);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    flights.clear();
    for (auto& flight : landing) flight.callback();
  }
};

struct RecordingHaptics : pellora::IHapticManager {
  std::vector<pellora::HapticType> played;
  void Play(pellora::HapticType type) override { played.push_back(type); }
};

inline std::string CurrenciesJson() {
  // "ManualFlight" is resolved by its registered name, so the type has to be registered before
  // this text is loaded. The Zone template refers to the Label template by name.
  return R"({"assets": [{"type": "CurrencySO", "name": "Wood", "currencyName": "Wood"},
                        {"type": "CurrencySO", "name": "Stone", "currencyName": "Stone"}],
             "templates": [{"name": "Zone", "components": [
                 {"type": "TileUnlockZoneHexa", "m_ObjectiveLabelTemplate": {"template": "Label"}},
                 {"type": "InteractableArea"}, {"type": "MappedObject"},
                 {"type": "ManualFlight"}]},
                 {"name": "Label", "components": [{"type": "ResourceGoalPanel"}]}]})";
}

// The group child of a tile.
inline std::string GroupChild() {
  // Refers to the "Zone" template of CurrenciesJson by name, so a world using this child needs
  // that text loaded too.
  return R"({"name": "Zones", "components": [{"type": "TileUnlockZoneGroupHexa",
             "m_TileUnlockZoneTemplate": {"template": "Zone"}, "m_OffsetLocalPos": [0, 0, 4], "m_RightRot": 90}]})";
}

// A tile with a group; `unlockDatas` is the JSON list of its unlock data.
inline std::string ZoneTile(const std::string& name, float x, const std::string& flags, const std::string& unlockDatas) {
  std::string extra = flags;
  // The comma is added only after existing flags, and with no unlock data the key is left out
  // altogether. Flags "m_CanUnlock": true with data [] give "m_CanUnlock": true, "m_UnlockDatas":
  // [].
  if (!unlockDatas.empty()) extra += std::string(extra.empty() ? "" : ", ") + "\"m_UnlockDatas\": " + unlockDatas;
  return world_test::TileJson(name, x, 0, 0, extra, GroupChild());
}

// West (-2,0), Start (0,0) open at start, East (2,0), Far (4,0): a row of cells.
inline std::string RowWorld(const std::string& startDatas, const std::string& eastDatas = "",
                            const std::string& westDatas = "") {
  // The x values are world positions, 5 units to a cell column: -10, 0, 10 and 20 become columns
  // -2, 0, 2 and 4. Far is built without a group child, so Group(4) has no group to find.
  const std::string tiles = ZoneTile("West", -10, "\"m_CanUnlock\": true", westDatas) + "," +
                            ZoneTile("Start", 0, "\"m_UnlockAtStart\": true, \"m_CanUnlock\": true", startDatas) +
                            "," + ZoneTile("East", 10, "\"m_CanUnlock\": true", eastDatas) + "," +
                            world_test::TileJson("Far", 20, 0, 0);
  return world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles));
}

// Not copyable: the services hold on to each other and to the host, and the raw pointers lead into
// this fixture's own runtime and content. After construction or Rebuild no world is loaded yet, so
// a test calls LoadCurrentWorld on the map manager before it uses Tile, Group or Zone.
class UnlockFixture {
 public:
  explicit UnlockFixture(const std::vector<std::string>& files) : content(registry) {
    // All component types are registered before LoadTexts, because the texts name them.
    pellora::RegisterWorldContent(registry);
    pellora::RegisterUnlockContent(registry);
    registry.RegisterComponent<ManualFlight>("ManualFlight");
    std::vector<std::string> all{CurrenciesJson()};
    all.insert(all.end(), files.begin(), files.end());
    // A refused text doesn't stop construction; its error stays in loadError for the test to
    // check. The shared text is unlock0.json and the caller's files follow from unlock1.json.
    loadError += world_test::LoadTexts(content, all, "unlock");
    wood = content.FindAsset<pellora::CurrencySOImpl>("Wood");
    stone = content.FindAsset<pellora::CurrencySOImpl>("Stone");
    scene = &runtime.CreateScene("Game", 1);
    // Rebuild dereferences both host and pools, so they are made before it is called.
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    // Created inactive so that Rebuild can inject the pool manager before the object is switched
    // on below.
    engine::GameObject* poolObject = scene->CreateGameObject("Pools", nullptr, false);
    pools = poolObject->AddComponent<pellora::PoolManager>();
    Rebuild();
    poolObject->SetActive(true);
  }

  ~UnlockFixture() {
    // The map's zones unregister from the services when destroyed: the map goes first.
    if (mapManager && mapManager->CurrentMap()) runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
  }
  UnlockFixture(const UnlockFixture&) = delete;
  UnlockFixture& operator=(const UnlockFixture&) = delete;

  // A restart of the game scene over the same data folder.
  void Rebuild() {
    // Destroyed at once, not later, since the next call replaces the services the old map's zones
    // use. On the first call there is no map manager and nothing to destroy.
    if (mapManager && mapManager->CurrentMap()) runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
    world_test::RebuildGameServices(*this);
    // The container is new each time, so the recorders are bound again. They are members that
    // outlive a rebuild and keep what they recorded before it.
    container->BindInstance<RecordingHaptics, pellora::IHapticManager>(haptics);
    container->BindInstance<world_test::RecordingEvents, pellora::IGameEventManager>(events);
    container->BindInstance<world_test::RecordingAds, pellora::IGameAdsManager>(ads);
    // The pool manager survives the rebuild and would otherwise keep the services of the previous
    // container.
    pools->Inject(*container);
  }

  pellora::Tile* Tile(int x, int y = 0) const { return mapManager->GetTile({x, y}, 0); }
  pellora::TileUnlockZoneGroupHexa* Group(int x) const {
    // Takes the tile in row 0 at height 0, by cell column and not world position. The tile must
    // exist, as the result of Tile isn't checked.
    return Tile(x)->gameObject().GetComponentInChildren<pellora::TileUnlockZoneGroupHexa>(true);
  }
  pellora::TileUnlockZoneHexa* Zone(int x, pellora::EDirectionHexa direction) const {
    // Null when the group has no zone on that side or the zone is of another type; the group
    // itself must exist.
    return dynamic_cast<pellora::TileUnlockZoneHexa*>(Group(x)->Find(direction));
  }
  // The zone must carry a ManualFlight, as those made from the Zone template do.
  static ManualFlight& Flight(pellora::UnlockZone& zone) { return *zone.GetComponent<ManualFlight>(); }

  // Members are destroyed in reverse order, so the folder, declared first, outlives everything
  // that may still write to it.
  testing_support::TempDir dir;
  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content;
  std::string loadError;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::Component* host = nullptr;
  pellora::PoolManager* pools = nullptr;
  pellora::CurrencySOImpl* wood = nullptr;
  pellora::CurrencySOImpl* stone = nullptr;
  RecordingHaptics haptics;
  world_test::RecordingEvents events;
  world_test::RecordingAds ads;
  // Declared after the recorders bound in it and before the services. The map manager comes last
  // and is therefore destroyed first, ahead of the container, game data and mapping it was built
  // with.
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameDataManager;
  std::unique_ptr<pellora::CurrencyManager> currencyManager;
  std::unique_ptr<pellora::MappingManager> mapping;
  std::unique_ptr<pellora::MapManager> mapManager;
};

}  // namespace unlock_test
