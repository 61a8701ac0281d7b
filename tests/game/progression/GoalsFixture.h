// A small hexagonal world for the goal tests: an open tile and a closed one east of it, with whatever
// goals, zones and reactions a test puts on them as content, the character built in code, recorders for
// analytics and the log, and every service the goals are injected with. Rebuild() is a restart of the
// game scene over the same data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "game/facilities/FacilitiesContent.h"
#include "game/facilities/FacilitiesFixture.h"
#include "game/fx/FxContent.h"
#include "game/fx/RenderContent.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/player/ToolHolder.h"
#include "game/progression/Goal.h"
#include "game/progression/GoalsContent.h"
#include "game/progression/ProgressionContent.h"
#include "game/resources/PoolManager.h"
#include "game/resources/ResourcesContent.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/transport/RidesContent.h"
#include "game/transport/TransportContent.h"
#include "game/ui/UiContent.h"
#include "game/unlock/UnlockContent.h"
#include "game/world/GameServices.h"
#include "game/world/MappingManager.h"
#include "game/world/WorldFixture.h"

namespace goals_test {

using facilities_test::ManualFlight;

// Every line the log writes while the recorder lives.
struct LogRecorder {
  // The sink holds this recorder's address, so a recorder stays where it was made and is not
  // copied. It sees only lines written after this point, which is why a test creates it before the
  // load or the action it checks.
  LogRecorder() {
    token = engine::Log::AddSink([this](engine::LogType, std::string_view line) { lines.emplace_back(line); });
  }
  // The body runs before `lines` is destroyed, so no later log line can reach a dead vector.
  ~LogRecorder() { engine::Log::RemoveSink(token); }
  // Matches a part of a single line; text spread over two log lines is not found.
  bool Contains(std::string_view text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  int token = 0;
};

// The path is made of object names from the biome group down: Link("Forest/Start/Tree",
// "Resource") names the Resource on object Tree of tile Start. Nothing is escaped, so names must
// not contain quotes.
inline std::string Link(const std::string& path, const std::string& type) {
  return "{\"component\": \"" + path + "\", \"type\": \"" + type + "\"}";
}

// An object named `name` with the given components (JSON texts) and children.
inline std::string Object(const std::string& name, const std::string& components, const std::string& children = "",
                          const std::string& position = "[0, 0, 0]") {
  // Several components are passed as one comma-joined text, since it is pasted into the array as
  // it stands. Without children the key is left out altogether.
  return "{\"name\": \"" + name + "\", \"position\": " + position + ", \"components\": [" + components + "]" +
         (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}

// A harvestable tree giving wood, hit down in `health` hits.
inline std::string Tree(const std::string& name, int health = 2) {
  // The position is fixed, so two trees on one tile overlap; the tests call OnHit() on the
  // component they mean instead of aiming at it.
  return Object(name, "{\"type\": \"Resource\", \"m_Currency\": {\"asset\": \"Wood\"}, \"m_HittableLevel\": 0, \"m_TotalValue\": 10, "
                      "\"m_Health\": " + std::to_string(health) + ", \"m_TimerRespawnInSeconds\": 5}",
                "", "[2, 0, 2]");
}

// An interactable area switched on with its tile.
inline std::string Area(const std::string& path, const std::string& name, const std::string& extra = "") {
  // `path` is the path of the parent without the object's own name: Area("Forest/Start", "Visit")
  // makes the activator point at "Forest/Start/Visit", the area on this same object. `extra` is
  // appended after the three components.
  return Object(name, "{\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}, "
                      "{\"type\": \"ActivateInteractableAreaOnTile\", \"interactableArea\": " +
                          Link(path + "/" + name, "InteractableArea") + "}" + (extra.empty() ? "" : ", " + extra));
}

// A goal the test completes by hand.
struct ManualGoal : pellora::Goal {
  const char* GoalType() const override { return "ManualGoal"; }
  // The flag goes straight to Complete(), so the test chooses between a completion in play (false)
  // and one while restoring (true).
  void Fire(bool isInitializing) { Complete(isInitializing); }

 protected:
  void OnAwake() override {}
};

// "Quest": a "Done" trigger and a "State" integer.
inline std::string AnimatorAsset() {
  return R"({"assets": [{"type": "AnimatorController", "name": "Quest", "controller": {
    "parameters": [{"name": "Done", "type": "trigger"}, {"name": "State", "type": "int"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true}]}]}}]})";
}

// Construction registers the component types, loads the content, creates the scene and calls
// Rebuild(); loading the map is left to Load(), so a test can write to the store or add listeners
// in between. Content, runtime, scene and pools outlive a Rebuild(), while the map and the player
// do not: pointers from Find() must be fetched again afterwards.
class GoalsFixture {
 public:
  // `startChildren` are the children of the open tile "Start", `eastChildren` those of the closed "East".
  GoalsFixture(const std::string& startChildren, const std::string& eastChildren = "", const std::string& templates = "")
      : GoalsFixture(Tiles{world_test::TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true, \"m_CanUnlock\": true",
                                                startChildren) +
                           "," + world_test::TileJson("East", 10, 0, 0, "\"m_CanUnlock\": true", eastChildren)},
                     templates) {}
  // A world of the given tiles (JSON texts), in the biome group "Forest".
  struct Tiles {
    // Comma-joined tile objects. A type of its own keeps this constructor apart from the one that
    // takes children as plain strings.
    std::string json;
  };
  GoalsFixture(const Tiles& tiles, const std::string& templates) : content(registry) {
    // The JSON names components by type, so the types are registered before LoadTexts() reads any
    // of it.
    pellora::RegisterWorldContent(registry);
    pellora::RegisterRenderContent(registry);
    pellora::RegisterFxContent(registry);
    pellora::RegisterPlayerContent(registry);
    pellora::RegisterResourcesContent(registry);
    pellora::RegisterUnlockContent(registry);
    pellora::RegisterUiContent(registry);
    pellora::RegisterFacilitiesContent(registry);
    pellora::RegisterTransportContent(registry);
    pellora::RegisterRidesContent(registry);
    pellora::RegisterGoalsContent(registry);
    pellora::RegisterProgressionContent(registry);
    registry.RegisterComponent<ManualFlight>("ManualFlight");
    registry.RegisterComponent<ManualGoal>("ManualGoal");
    // With no templates given, the third text is still valid JSON holding an empty list.
    const std::vector<std::string> files{facilities_test::BaseContent(), AnimatorAsset(),
                                         "{\"templates\": [" + templates + "]}",
                                         world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles.json))};
    // Only collected here; a test asserts that it is empty before going on to Load().
    loadError += world_test::LoadTexts(content, files, "goals");
    wood = content.FindAsset<pellora::CurrencySOImpl>("Wood");
    stone = content.FindAsset<pellora::CurrencySOImpl>("Stone");
    scene = &runtime.CreateScene("Game", 1);
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    // Created inactive so that the pool manager does not wake before Rebuild() has injected it; it
    // is switched on at the end.
    engine::GameObject* poolObject = scene->CreateGameObject("Pools", nullptr, false);
    pools = poolObject->AddComponent<pellora::PoolManager>();
    Rebuild();
    poolObject->SetActive(true);
  }

  // Map and player go while the managers, which are members, are still alive.
  ~GoalsFixture() { DestroyScene(); }
  GoalsFixture(const GoalsFixture&) = delete;
  GoalsFixture& operator=(const GoalsFixture&) = delete;

  // The order matters: the old map and player are destroyed while their services still exist, then
  // the services are renewed, the recorders bound, and only then the pools and a new player
  // injected from the new container.
  void Rebuild() {
    DestroyScene();
    world_test::RebuildGameServices(*this);
    container->BindInstance<facilities_test::RecordingHaptics, pellora::IHapticManager>(haptics);
    container->BindInstance<world_test::RecordingEvents, pellora::IGameEventManager>(events);
    container->BindInstance<facilities_test::ScriptedAds, pellora::IGameAdsManager>(ads);
    pools->Inject(*container);
    // Makes GoalEvents() count from the restart, so 0 after a Restart() means that restoring
    // reported nothing.
    events.events.clear();
    MakePlayer();
  }

  // Loads the world, then lets the frame after the load run (starts, the map-loaded event).
  void Load() {
    // Covers both the load and the first frame; its lines become test failures only if no map came
    // up, to show the reason.
    LogRecorder log;
    mapManager->LoadCurrentWorld();
    runtime.Advance(1.0 / 30);
    if (mapManager->CurrentMap() == nullptr) {
      for (const std::string& line : log.lines) ADD_FAILURE() << line;
    }
  }
  void Restart() {
    Rebuild();
    Load();
  }

  // Matches the component type and the name of its object, inactive objects included, so a hidden
  // panel or felled tree is still found. The first match wins and null means none. The map must be
  // loaded, and the player, standing outside it, is not searched.
  template <class T>
  T* Find(const std::string& name) const {
    std::vector<T*> found;
    mapManager->CurrentMap()->gameObject().GetComponentsInChildren(found, true);
    for (T* component : found) {
      if (component->gameObject().name() == name) return component;
    }
    return nullptr;
  }
  pellora::Map& Map() const { return *mapManager->CurrentMap(); }
  // Takes the cell, not the world position: "Start" is Tile(0), and "East", placed at 10, is
  // Tile(2).
  pellora::Tile* Tile(int x) const { return mapManager->GetTile({x, 0}, 0); }
  // Looked up on each call, so it follows the current data manager across a Rebuild().
  pellora::KeyValueJsonStore& Store() const { return *gameDataManager->GetWorldData(); }
  int GoalEvents() const {
    int count = 0;
    for (const auto& [type, properties] : events.events) count += type == "goal_complete" ? 1 : 0;
    return count;
  }
  pellora::ToolHolder& Holder() const { return *player->GetToolHolder(); }

  // Declared first and so destroyed last, after every manager that works over the folder.
  testing_support::TempDir dir;
  // Stands above `content`, which is constructed from it.
  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content;
  std::string loadError;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::Component* host = nullptr;
  pellora::PoolManager* pools = nullptr;
  pellora::Player* player = nullptr;
  pellora::CurrencySOImpl* wood = nullptr;
  pellora::CurrencySOImpl* stone = nullptr;
  facilities_test::RecordingHaptics haptics;
  world_test::RecordingEvents events;
  facilities_test::ScriptedAds ads;
  // Declared after the recorders bound into it, so those outlive it.
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameDataManager;
  std::unique_ptr<pellora::CurrencyManager> currencyManager;
  std::unique_ptr<pellora::MappingManager> mapping;
  std::unique_ptr<pellora::MapManager> mapManager;

 private:
  void DestroyScene() {
    // On the first Rebuild() there is neither a map manager nor a player, hence both checks.
    // Destruction is immediate because the services are replaced right after.
    if (mapManager && mapManager->CurrentMap()) runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
    if (player != nullptr) runtime.DestroyImmediate(&player->gameObject());
    player = nullptr;
  }

  void MakePlayer() {
    // Inactive until the references are set and the services injected, so that the components wake
    // with everything in place.
    engine::GameObject* root = scene->CreateGameObject("Player", nullptr, false);
    root->SetTag("Player");
    engine::GameObject* pivot = scene->CreateGameObject("Pivot", root);
    pivot->AddComponent<engine::Rigidbody>();
    engine::GameObject* slot = scene->CreateGameObject("PickableSlot", pivot);
    engine::GameObject* toolObject = scene->CreateGameObject("Tool", root);
    auto* holder = toolObject->AddComponent<pellora::ToolHolder>();
    holder->tool = content.FindAsset<pellora::ToolSO>("Axe");
    player = root->AddComponent<pellora::Player>();
    player->m_Pivot = &pivot->transform();
    player->m_PickableSlot = &slot->transform();
    container->InjectGameObject(*root);
    root->SetActive(true);
  }
};

}  // namespace goals_test
