// A small hexagonal world for the scenario and event zone tests: the unlock tests' currencies, zone
// template and flights landed by hand, a walker template for path circuits, a step that records when it
// runs, and every service the tiles, zones and circuits are injected with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/app/FSMManager.h"
#include "game/fx/FxContent.h"
#include "game/fx/RenderContent.h"
#include "game/progression/ProgressionContent.h"
#include "game/progression/ScenarioEvent.h"
#include "game/transport/TransportContent.h"
#include "game/unlock/UnlockFixture.h"

namespace progression_test {

// One line per call of a recording step: its label, what ran, and the game and real clocks.
struct StepCall {
  std::string label;
  std::string what;  // "play", "stop" or "end"
  double time;
  double unscaledTime;
  std::int64_t frame;
};

// The static outlives the fixtures, so the log is shared by all tests of the program. The
// fixture's constructor empties it but Rebuild does not, which lets a test read what a reload ran;
// a test that has earlier entries must clear them itself first.
inline std::vector<StepCall>& StepLog() {
  static std::vector<StepCall> log;
  return log;
}

struct RecordingStep : pellora::ScenarioEvent {
  std::string label;
  void Record(const char* what) {
    StepLog().push_back({label, what, engine::Time::TimeSinceStart(), engine::Time::UnscaledTime(),
                         engine::Time::FrameCount()});
  }
  void Play() override { Record("play"); }
  void Stop() override { Record("stop"); }
  void End() override { Record("end"); }
  const char* StepKind() const override { return "RecordingStep"; }
};

// The way point test expects 5 units a second, not this m_Speed of 4: at 4, a walk from x 5 would
// stand at 9 after one second instead of 10.
inline std::string AssetsJson() {
  return R"({"templates": [{"name": "Walker", "components": [
                 {"type": "TrackFollowerPath", "m_Speed": 4, "m_SizeFront": 1, "m_OffsetUnlock": 2}]}]})";
}

class ProgressionFixture {
 public:
  // `registry` is declared before `content`, so it is built by the time the database takes it. The
  // type registrations must come before LoadTexts, whose JSON names those types.
  explicit ProgressionFixture(const std::vector<std::string>& files) : content(registry) {
    StepLog().clear();
    pellora::RegisterWorldContent(registry);
    pellora::RegisterRenderContent(registry);
    pellora::RegisterFxContent(registry);
    pellora::RegisterUnlockContent(registry);
    pellora::RegisterTransportContent(registry);
    pellora::RegisterProgressionContent(registry);
    registry.RegisterComponent<unlock_test::ManualFlight>("ManualFlight");
    registry.RegisterComponent<RecordingStep>(
        "RecordingStep",
        [](engine::content::FieldSet<RecordingStep>& f) { f.Field("label", &RecordingStep::label); });
    std::vector<std::string> all{unlock_test::CurrenciesJson(), AssetsJson()};
    all.insert(all.end(), files.begin(), files.end());
    // The error text is kept because gtest's ASSERT macros cannot be used in a constructor; the
    // tests check it before they load the world.
    loadError += world_test::LoadTexts(content, all, "progression");
    wood = content.FindAsset<pellora::CurrencySOImpl>("Wood");
    stone = content.FindAsset<pellora::CurrencySOImpl>("Stone");
    scene = &runtime.CreateScene("Game", 1);
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    // Created inactive and switched on after Rebuild, so that the pool manager has been injected
    // before it becomes active.
    engine::GameObject* poolObject = scene->CreateGameObject("Pools", nullptr, false);
    pools = poolObject->AddComponent<pellora::PoolManager>();
    Rebuild();
    poolObject->SetActive(true);
  }

  // The time scale is global and a test may have slowed it, so it is put back for the next one.
  // The map is removed here while the managers and the runtime still exist; there is none when a
  // test stopped before Load.
  ~ProgressionFixture() {
    engine::Time::SetTimeScale(1);
    if (mapManager && mapManager->CurrentMap())
      runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
  }
  ProgressionFixture(const ProgressionFixture&) = delete;
  ProgressionFixture& operator=(const ProgressionFixture&) = delete;

  // A restart of the game scene over the same data folder.
  void Rebuild() {
    // On the constructor's call there is no map manager yet. Later calls remove the old map before
    // its services are replaced, which ends the tile, object and component pointers a test took
    // from it. The recorders and the runtime stay, so events and haptics add up across a restart.
    if (mapManager && mapManager->CurrentMap())
      runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
    world_test::RebuildGameServices(*this);
    container->BindInstance<pellora::FSMManager>(fsm);
    container->BindInstance<unlock_test::RecordingHaptics, pellora::IHapticManager>(haptics);
    container->BindInstance<world_test::RecordingEvents, pellora::IGameEventManager>(events);
    container->BindInstance<world_test::RecordingAds, pellora::IGameAdsManager>(ads);
    // The pool object outlives a restart, so it is injected again on each rebuild, after the
    // bindings above are in place.
    pools->Inject(*container);
  }

  void Load() {
    mapManager->LoadWorld(0);
    runtime.Advance(runtime.FrameDuration());  // the first frame: components start
  }
  // Neighbours in a row are two apart in x: the tile placed at 10 is found as 2, the one at 20 as
  // 4.
  pellora::Tile* Tile(int x, int y = 0) const { return mapManager->GetTile({x, y}, 0); }
  // Paths start below the map's root, as in Forest/Start/Story, and need a loaded map. Gives null
  // when nothing matches.
  engine::GameObject* Find(const std::string& path) const {
    engine::Transform* found = mapManager->CurrentMap()->transform().Find(path);
    return found != nullptr ? &found->gameObject() : nullptr;
  }
  template <class T>
  T* Get(const std::string& path) const {
    engine::GameObject* object = Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  int Events(const std::string& type) const {
    int n = 0;
    for (const auto& e : events.events) n += e.first == type ? 1 : 0;
    return n;
  }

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
  unlock_test::RecordingHaptics haptics;
  world_test::RecordingEvents events;
  world_test::RecordingAds ads;
  pellora::FSMManager fsm;
  // Members are destroyed in reverse order, so the managers below go before the container, and the
  // container before the runtime and the content.
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameDataManager;
  std::unique_ptr<pellora::CurrencyManager> currencyManager;
  std::unique_ptr<pellora::MappingManager> mapping;
  std::unique_ptr<pellora::MapManager> mapManager;
};

}  // namespace progression_test
