// A small hexagonal world for the facility tests: wood, plank and stone, a tool with two upgrades,
// facility templates whose flights the test lands by hand, an ads service whose rewarded ads the test
// answers, the character built in code, and every service the facilities are injected with. Rebuild()
// is a restart of the game scene over the same data folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "game/facilities/FacilitiesContent.h"
#include "game/fx/FxContent.h"
#include "game/fx/RenderContent.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/player/ToolHolder.h"
#include "game/player/ToolSO.h"
#include "game/resources/PoolManager.h"
#include "game/resources/ResourceAnimation.h"
#include "game/resources/ResourcesContent.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/ui/UiContent.h"
#include "game/unlock/UnlockContent.h"
#include "game/world/GameServices.h"
#include "game/world/IHapticManager.h"
#include "game/world/MappingManager.h"
#include "game/world/WorldFixture.h"

namespace facilities_test {

// Keeps every flight until the test lands it.
struct ManualFlight : pellora::ResourceAnimation {
  // One recorded request, holding what the caller passed in so a test can check it. `callback` is
  // what the facility wants run when its icons arrive, and nothing calls it until LandAll does or
  // the test calls it directly.
  struct Flight {
    pellora::CurrencySOImpl* currency;
    int count;
    float duration;
    engine::Transform* focus;
    Callback callback;
  };
  // Kept in request order, so a test can index a flight and check or land it on its own. An empty
  // list is how the tests prove that nothing was sent.
  std::vector<Flight> flights;

  void PopParticles(pellora::CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override {
    flights.push_back({currency, count, duration, focus, std::move(endCallback)});
  }
  // The position is dropped and focus stays null, which is how a flight started from a point
  // differs from one started from a transform.
  void PopParticles(pellora::CurrencySOImpl* currency, int count, float duration,
                    const glm::vec3& /*position*/, Callback endCallback) override {
    flights.push_back({currency, count, duration, nullptr, std::move(endCallback)});
  }
  // Runs the end callbacks in request order, and with them whatever the facilities do on arrival,
  // such as paying currency or starting production.
  void LandAll() {
    // The list is moved out before any callback runs. A callback may start another flight, which
    // pushes onto `flights` and would invalidate a loop running over the member itself. Such a
    // flight waits for the next LandAll.
    auto landing = std::move(flights);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before callbacks
    // can add to it.
    flights.clear();
    // A flight requested without a callback is simply dropped.
    for (auto& flight : landing)
      if (flight.callback) flight.callback();
  }
};

// Rewarded ads the test answers: each request waits until Grant or Refuse.
struct ScriptedAds : pellora::IGameAdsManager {
  // The two callbacks are kept apart because a refused ad runs only onComplete, while a paid one
  // runs both.
  struct Request {
    std::string origin;
    std::function<void(bool)> onComplete;
    std::function<void()> onRewardReceived;
  };
  // Unanswered requests, oldest first. The tests read the size to see how many ads a facility
  // really asked for.
  std::vector<Request> requests;
  // Starts true, so ad buttons can be available without any setup; SetLoaded changes it.
  bool loaded = true;

  void ShowInterstitial(float) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  // Calls nothing back by itself. The facility therefore stays in its waiting state, and a test
  // can press again, leave the area or look at the UI before it calls Answer.
  void ShowRewarded(const std::string& origin, std::function<void(bool)> onComplete,
                    std::function<void()> onRewardReceived) override {
    requests.push_back({origin, std::move(onComplete), std::move(onRewardReceived)});
  }
  bool IsRewardedVideoLoaded() const override { return loaded; }
  // The flag is stored before the event fires, so a listener that asks IsRewardedVideoLoaded from
  // its handler already sees the new value.
  void SetLoaded(bool value) {
    loaded = value;
    OnRewardedAvailable.Invoke(value);
  }
  // The oldest request pays (or not) and completes.
  void Answer(bool reward) {
    // A fatal assertion returns from Answer alone, so with no request waiting the test records the
    // failure and goes on. These assertions also need a void function, which is why Answer returns
    // nothing.
    ASSERT_FALSE(requests.empty());
    // The request leaves the list before its callbacks run. A callback may ask for another ad, and
    // the resulting push_back could otherwise move the element being used; it also means the list
    // counts only requests still open.
    Request request = std::move(requests.front());
    requests.erase(requests.begin());
    // The reward comes before the completion, so a facility that clears its waiting state in
    // onComplete has already been told it was paid. A refusal reaches onComplete(false) alone.
    if (reward && request.onRewardReceived) request.onRewardReceived();
    if (request.onComplete) request.onComplete(reward);
  }
};

// Notes each haptic in order. A test compares the size before and after an action to show that a
// refused press gave no feedback.
struct RecordingHaptics : pellora::IHapticManager {
  std::vector<pellora::HapticType> played;
  void Play(pellora::HapticType type) override { played.push_back(type); }
};

// Gives, for Wood and 10, an object with "currency" linking the asset Wood and "amount" 10. The
// name goes in unescaped, so it must not contain quotes or backslashes.
inline std::string Amount(const std::string& currency, int amount) {
  return "{\"currency\": {\"asset\": \"" + currency + "\"}, \"amount\": " + std::to_string(amount) + "}";
}

// A world-space button object with a Button and the component `type` linking it.
inline std::string ButtonJson(const std::string& name, const std::string& type, const std::string& fields) {
  // The link to the Button uses the bare object name as its path. Paths in these templates start
  // at the template's root, so the button has to be a direct child of that root. `fields` is a
  // list of JSON members without a leading comma, which is added here when there is something to
  // add.
  return "{\"name\": \"" + name +
         "\", \"components\": [{\"type\": \"RectTransform\"}, {\"type\": \"Button\"}, " +
         "{\"type\": \"CanvasGroup\"}, {\"type\": \"Text\"}, {\"type\": \"" + type +
         "\", \"button\": {\"component\": \"" + name + "\", \"type\": \"Button\"}" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// A converter template named `name`: `conversion` is its CurrencyConversion as JSON.
inline std::string ConverterTemplate(const std::string& name, const std::string& conversion) {
  // `path` is relative to the template's root, and an empty path means the root itself, as in the
  // link to the visual that sits beside the converter.
  auto link = [](const std::string& path, const std::string& type) {
    return "{\"component\": \"" + path + "\", \"type\": \"" + type + "\"}";
  };
  // The root carries the converter and its visual, and the children carry the area, the buttons
  // and the gauge. Input and reward use separate ManualFlight objects, In and Out, so a test can
  // land the payment without touching the reward. The reward is 20 planks whatever `conversion`
  // says, so a test can tell a bonus from converted output.
  return "{\"name\": \"" + name +
         "\", \"components\": [{\"type\": \"ResourceConverter\", \"conversion\": " + conversion +
         ", \"reward\": " + Amount("Plank", 20) +
         ", \"interactableArea\": " + link("Area", "InteractableArea") +
         ", \"singleConversionButtonUI\": " + link("Single", "ResourceConverterButtonUI") +
         ", \"multipleConversionButtonUI\": " + link("Multiple", "ResourceConverterButtonUI") +
         ", \"rewardedButtonUI\": " + link("Rewarded", "RewardedButtonUI") +
         ", \"resourceConverterProgressUI\": " + link("Gauge", "ResourceConverterProgressUI") +
         ", \"resourceConverterVisual\": " + link("", "ResourceConverterVisual") +
         "}, {\"type\": \"ResourceConverterVisual\", \"resourceAnimationInput\": " +
         link("In", "ManualFlight") + ", \"resourceAnimationRewarded\": " + link("Out", "ManualFlight") +
         "}], \"children\": [{\"name\": \"Area\", \"components\": [{\"type\": \"InteractableArea\"}, "
         "{\"type\": \"MappedObject\"}]}, {\"name\": \"In\", \"components\": [{\"type\": "
         "\"ManualFlight\"}]}, "
         "{\"name\": \"Out\", \"components\": [{\"type\": \"ManualFlight\"}]}, " +
         ButtonJson("Single", "ResourceConverterButtonUI", "") + ", " +
         ButtonJson("Multiple", "ResourceConverterButtonUI",
                    "\"canvasGroup\": " + link("Multiple", "CanvasGroup")) +
         ", " + ButtonJson("Rewarded", "RewardedButtonUI", "") +
         ", {\"name\": \"Gauge\", \"components\": [{\"type\": \"CanvasGroup\"}, {\"type\": "
         "\"ResourceConverterProgressUI\", \"canvasGroup\": " +
         link("Gauge", "CanvasGroup") + "}]}]}";
}

// Built on the same plan as the converter template: facility and visual on the root, linked parts
// as direct children, and separate In and Out flights.
inline std::string WorkshopTemplate() {
  auto link = [](const std::string& path, const std::string& type) {
    return "{\"component\": \"" + path + "\", \"type\": \"" + type + "\"}";
  };
  // The upgrade button is the one part with extra fields: a price label that links the Text
  // ButtonJson already puts on the same object, and one colour each for an affordable and a
  // missing price.
  return "{\"name\": \"Workshop\", \"components\": [{\"type\": \"ToolUpgradeFacility\", "
         "\"interactableArea\": " +
         link("Area", "InteractableArea") +
         ", \"upgradeButtonUI\": " + link("Upgrade", "ToolUpgradeButtonUI") +
         ", \"rewardedButtonUI\": " + link("Rewarded", "RewardedButtonUI") +
         ", \"upgradeProgressUI\": " + link("Gauge", "ToolUpgradeProgressUI") +
         ", \"upgradeFacilityVisual\": " + link("", "ToolUpgradeFacilityVisual") +
         "}, {\"type\": \"ToolUpgradeFacilityVisual\", \"resourceAnimationInput\": " +
         link("In", "ManualFlight") + ", \"resourceAnimationRewarded\": " + link("Out", "ManualFlight") +
         "}], \"children\": [{\"name\": \"Area\", \"components\": [{\"type\": \"InteractableArea\"}, "
         "{\"type\": \"MappedObject\"}]}, {\"name\": \"In\", \"components\": [{\"type\": "
         "\"ManualFlight\"}]}, "
         "{\"name\": \"Out\", \"components\": [{\"type\": \"ManualFlight\"}]}, " +
         ButtonJson("Upgrade", "ToolUpgradeButtonUI",
                    "\"priceLabel\": " + link("Upgrade", "Text") +
                        ", \"availableColor\": [1, 1, 1, 1], "
                        "\"missingColor\": [1, 0, 0, 1]") +
         ", " + ButtonJson("Rewarded", "RewardedButtonUI", "") +
         ", {\"name\": \"Gauge\", \"components\": [{\"type\": \"ToolUpgradeProgressUI\"}]}]}";
}

// The asset names matter beyond this text: the constructor looks them up by name, and the amounts
// in templates link currencies through them. The first upgrade needs two currencies, 60 wood and
// 20 stone, and the second needs 100 wood alone, so both shapes of cost exist.
inline std::string BaseContent() {
  return R"({"assets": [{"type": "CurrencySO", "name": "Wood", "currencyName": "Wood"},
                        {"type": "CurrencySO", "name": "Plank", "currencyName": "Plank"},
                        {"type": "CurrencySO", "name": "Stone", "currencyName": "Stone"},
                        {"type": "ToolSO", "name": "Axe", "upgrades": [
                          {"sprite": "Axe_2", "cost": [{"currency": {"asset": "Wood"}, "amount": 60},
                                                       {"currency": {"asset": "Stone"}, "amount": 20}],
                           "durationInSeconds": 2},
                          {"sprite": "Axe_3", "cost": [{"currency": {"asset": "Wood"}, "amount": 100}],
                           "durationInSeconds": 3}]}]})";
}

// Owns everything a facility test needs. The constructor loads the content once and builds
// services and character, but no map: a test calls Load for that, and calls it again after each
// Rebuild. Content, runtime and the test doubles outlive a restart, while services, map and
// character are replaced, so references to facilities or to the player must be fetched again
// afterwards.
class FacilitiesFixture {
 public:
  // `templates` is the JSON list of extra templates; `startChildren` the children of the open tile and
  // `eastChildren` those of the closed tile east of it.
  FacilitiesFixture(const std::string& templates, const std::string& startChildren,
                    const std::string& eastChildren = "")
      : content(registry) {
    // Types are registered before any text is loaded, because the JSON names components and assets
    // by these registered type names.
    pellora::RegisterWorldContent(registry);
    pellora::RegisterRenderContent(registry);
    pellora::RegisterFxContent(registry);
    pellora::RegisterPlayerContent(registry);
    pellora::RegisterResourcesContent(registry);
    pellora::RegisterUnlockContent(registry);
    pellora::RegisterUiContent(registry);
    pellora::RegisterFacilitiesContent(registry);
    // The test's own component, which the templates name like any other type. It has to be
    // registered here since none of the game's registration functions knows it.
    registry.RegisterComponent<ManualFlight>("ManualFlight");
    // Start is open from the beginning, and East can be unlocked but starts closed, so facilities
    // in `eastChildren` begin dormant. East stands at x 10, and the loot bag test reaches it as
    // Tile(2).
    const std::string tiles =
        world_test::TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true, \"m_CanUnlock\": true",
                             startChildren) +
        "," + world_test::TileJson("East", 10, 0, 0, "\"m_CanUnlock\": true", eastChildren);
    // Three texts that build on each other: templates link assets by name, and the world's objects
    // name templates as their prefab.
    const std::vector<std::string> files{BaseContent(), "{\"templates\": [" + templates + "]}",
                                         world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles))};
    // The error is collected instead of asserted, since a fatal assertion cannot be used in a
    // constructor. Tests compare it with an empty string before they rely on the world.
    loadError += world_test::LoadTexts(content, files, "facilities");
    // Looked up once. A restart does not load the content again, so these pointers stay valid
    // through Rebuild.
    wood = content.FindAsset<pellora::CurrencySOImpl>("Wood");
    plank = content.FindAsset<pellora::CurrencySOImpl>("Plank");
    stone = content.FindAsset<pellora::CurrencySOImpl>("Stone");
    tool = content.FindAsset<pellora::ToolSO>("Axe");
    scene = &runtime.CreateScene("Game", 1);
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    // Created inactive, injected inside Rebuild and activated last, so the pool manager has its
    // services before it comes alive.
    engine::GameObject* poolObject = scene->CreateGameObject("Pools", nullptr, false);
    pools = poolObject->AddComponent<pellora::PoolManager>();
    // Has to come before the activation below. This first call finds no map and no player to
    // destroy, and creates the container that the pool manager is injected from.
    Rebuild();
    poolObject->SetActive(true);
  }

  // The destructor body runs before any member is destroyed, so map and character go while the
  // services they were injected with still exist.
  ~FacilitiesFixture() { DestroyScene(); }
  FacilitiesFixture(const FacilitiesFixture&) = delete;
  FacilitiesFixture& operator=(const FacilitiesFixture&) = delete;

  // A restart of the game scene over the same data folder: the map and the character go and come back.
  void Rebuild() {
    // Must come first: it finds the old map through the old map manager, which the next line
    // replaces.
    DestroyScene();
    world_test::RebuildGameServices(*this);
    // The container is new after a restart, so the doubles are bound again, and before anything is
    // injected from it. The doubles themselves are members of the fixture and keep what they have
    // recorded.
    container->BindInstance<RecordingHaptics, pellora::IHapticManager>(haptics);
    container->BindInstance<world_test::RecordingEvents, pellora::IGameEventManager>(events);
    container->BindInstance<ScriptedAds, pellora::IGameAdsManager>(ads);
    // The pool object survives the restart, so it is pointed at the new services by a second
    // injection. The character is built anew instead.
    pools->Inject(*container);
    MakePlayer();
  }

  // Loads the world, then lets the frame after the load run (starts, the map-loaded event).
  void Load() {
    // Rebuild does not do this, so between a restart and Load there is no map in which Find could
    // search.
    mapManager->LoadCurrentWorld();
    runtime.Advance(1.0 / 30);
  }

  // Searches the current map with inactive objects included, so a bag that has switched itself off
  // is still found. Things the character carries hang under the player and are not found here. An
  // empty name asks for the first component of the type.
  template <class T>
  T* Find(const std::string& name) const {
    std::vector<T*> found;
    mapManager->CurrentMap()->gameObject().GetComponentsInChildren(found, true);
    for (T* component : found) {
      if (component->gameObject().name() == name) return component;
    }
    // A name that matches nothing gives null even when other components of the type exist, so a
    // misspelt name does not quietly return the wrong facility.
    return found.empty() || !name.empty() ? nullptr : found.front();
  }
  // The named child, In or Out in the templates above, must exist and carry a ManualFlight, since
  // the result is dereferenced at once.
  template <class T>
  static ManualFlight& Flight(T& facility, const std::string& child) {
    return *facility.gameObject().transform().Find(child)->gameObject().template GetComponent<ManualFlight>();
  }
  // The second coordinate is fixed at 0 because both tiles lie in one row.
  pellora::Tile* Tile(int x) const { return mapManager->GetTile({x, 0}, 0); }
  // Belongs to the current character, so it must be read again after a Rebuild.
  pellora::ToolHolder& Holder() const { return *player->GetToolHolder(); }

  // Declared first and therefore destroyed last, after the services that work on the folder. Order
  // matters throughout this list: members go in reverse order of declaration.
  testing_support::TempDir dir;
  // Stands before `content`, which is constructed from it.
  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content;
  std::string loadError;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::Component* host = nullptr;
  pellora::PoolManager* pools = nullptr;
  pellora::Player* player = nullptr;
  pellora::CurrencySOImpl* wood = nullptr;
  pellora::CurrencySOImpl* plank = nullptr;
  pellora::CurrencySOImpl* stone = nullptr;
  pellora::ToolSO* tool = nullptr;
  RecordingHaptics haptics;
  world_test::RecordingEvents events;
  ScriptedAds ads;
  // This and the managers below are replaced on a restart. They come after the runtime and the
  // doubles, so at the end they are destroyed before the objects they refer to.
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameDataManager;
  std::unique_ptr<pellora::CurrencyManager> currencyManager;
  std::unique_ptr<pellora::MappingManager> mapping;
  std::unique_ptr<pellora::MapManager> mapManager;

 private:
  // Destroys at once and not at the end of a frame, so no old object is left when the services are
  // replaced. The checks let it run when nothing has been loaded yet.
  void DestroyScene() {
    if (mapManager && mapManager->CurrentMap())
      runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
    if (player != nullptr) runtime.DestroyImmediate(&player->gameObject());
    // Cleared so that a second call does not destroy the same character again.
    player = nullptr;
  }

  void MakePlayer() {
    // The root stays inactive while it is put together. Its components come alive only after tool,
    // links and services are all in place.
    engine::GameObject* root = scene->CreateGameObject("Player", nullptr, false);
    engine::GameObject* pivot = scene->CreateGameObject("Pivot", root);
    pivot->AddComponent<engine::Rigidbody>();
    engine::GameObject* slot = scene->CreateGameObject("PickableSlot", pivot);
    engine::GameObject* toolObject = scene->CreateGameObject("Tool", root);
    // The tool is assigned by hand here, as are the player's links below, because this character
    // does not come from JSON content.
    auto* holder = toolObject->AddComponent<pellora::ToolHolder>();
    holder->tool = tool;
    player = root->AddComponent<pellora::Player>();
    player->m_Pivot = &pivot->transform();
    player->m_PickableSlot = &slot->transform();
    // Reaches the components of the whole character, and has to happen before SetActive so that
    // they find their services when they wake.
    container->InjectGameObject(*root);
    root->SetActive(true);
  }
};

}  // namespace facilities_test
