// The timed boosts: time stacking per kind, activation raised once per change of state, the countdown,
// the saved remaining time across a restart (and what a damaged save may not mint), reactors that start
// in the kind's state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/powerups/IPowerupUIManager.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupReactor.h"
#include "game/world/GameDataManager.h"
#include "support/TempDir.h"

namespace {

using pellora::PowerupManager;
using pellora::PowerupType;

// Takes the place of the powerup bar and keeps show and hide calls in the order they came. Timer
// updates stay out of that list, so a test can compare it with an exact expected sequence.
struct RecordingBar : pellora::IPowerupUIManager {
  std::vector<std::string> calls;
  float lastRaw = -1;
  void ActivatePowerupByType(PowerupType type) override { calls.push_back(std::string("show ") + pellora::PowerupTypeName(type)); }
  void DeactivatePowerupByType(PowerupType type) override { calls.push_back(std::string("hide ") + pellora::PowerupTypeName(type)); }
  void UpdatePowerupTimerByType(PowerupType, const std::string&, float raw) override { lastRaw = raw; }
};

// The game scene's powerup manager over a data folder; Restart() is a new launch over the same folder.
class PowerupFixture {
 public:
  PowerupFixture() { Restart(); }

  // Saves and destroys the current manager before the container and data manager it was given are
  // replaced, so it does not outlive them. The new GameDataManager is a fresh object, so remaining
  // time has to come from what was saved. The runtime, its scene and the recording bar carry over,
  // which means bar.calls keeps growing across launches. The constructor calls this too, with
  // manager still null.
  void Restart() {
    if (manager != nullptr) {
      manager->SavePowerups();
      runtime.DestroyImmediate(&manager->gameObject());
      manager = nullptr;
    }
    container = std::make_unique<engine::di::Container>();
    gameData = std::make_unique<pellora::GameDataManager>();
    container->BindInstance<pellora::GameDataManager>(*gameData);
    container->BindInstance<RecordingBar, pellora::IPowerupUIManager>(bar);
    if (scene == nullptr) scene = &runtime.CreateScene("Game", 1);
    engine::GameObject* object = scene->CreateGameObject("Powerups");
    // Kept inactive while the kinds are listed and the services injected, so that the manager does
    // not come up without them.
    object->SetActive(false);
    manager = object->AddComponent<PowerupManager>();
    for (PowerupType type : {PowerupType::PLAYER_SPEED_UP, PowerupType::TOOL_SIZE_UP}) {
      pellora::PowerupBase record;
      record._powerupType = type;
      record._defaultAddDuration = 3;
      manager->_powerupBases.push_back(std::move(record));
    }
    container->InjectGameObject(*object);
    // Bound once the manager exists, so that a reactor injected later from this container can
    // receive it.
    container->BindInstance<PowerupManager>(*manager);
    object->SetActive(true);
    runtime.Advance(runtime.FrameDuration());
  }

  void Play(double seconds) { runtime.Advance(seconds); }

  testing_support::TempDir dir;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  RecordingBar bar;
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameData;
  PowerupManager* manager = nullptr;
};

}  // namespace

TEST(PowerupManager, TakingMoreOfAnActiveKindAddsTimeWithoutASecondActivation) {
  PowerupFixture game;
  int activations = 0;
  int deactivations = 0;
  game.manager->SubscribeOnPowerupStateChange(PowerupType::PLAYER_SPEED_UP, [&] { ++activations; }, [&] { ++deactivations; });

  game.manager->ActivatePowerup(PowerupType::PLAYER_SPEED_UP, 1);
  game.Play(0.5);
  game.manager->ActivatePowerup(PowerupType::PLAYER_SPEED_UP, 0);  // the default: 3 minutes

  const auto& speed = game.manager->GetPowerupByType(PowerupType::PLAYER_SPEED_UP);
  // One minute plus the default three makes 240 seconds, less the 0.5 already played: 239.5. The
  // second call adds to what is left and does not start the time over.
  EXPECT_NEAR(speed.RemainingDuration(), 4 * 60 - 0.5, 0.05);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(deactivations, 0);
  EXPECT_EQ(game.bar.calls, std::vector<std::string>{"show PLAYER_SPEED_UP"});
  EXPECT_FALSE(game.manager->IsPowerupActive(PowerupType::TOOL_SIZE_UP));
}

TEST(PowerupManager, AKindEndsOnceAtZeroAndItsSlotGoes) {
  PowerupFixture game;
  int deactivations = 0;
  game.manager->SubscribeOnPowerupStateChange(PowerupType::TOOL_SIZE_UP, nullptr, [&] { ++deactivations; });
  game.manager->ActivatePowerup(PowerupType::TOOL_SIZE_UP, 1);

  game.Play(59.5);
  EXPECT_TRUE(game.manager->IsPowerupActive(PowerupType::TOOL_SIZE_UP));
  // Half a second is left and the text already reads 00:00, so the text cannot tell whether a kind
  // is still on.
  EXPECT_EQ(game.manager->GetPowerupByType(PowerupType::TOOL_SIZE_UP).GetFormattedRemainingDuration(), "00:00");
  game.Play(1.0);
  EXPECT_FALSE(game.manager->IsPowerupActive(PowerupType::TOOL_SIZE_UP));
  // Further play past the end shows that the deactivation is raised once and not again in later
  // frames.
  game.Play(5.0);
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(game.bar.calls.back(), "hide TOOL_SIZE_UP");
  EXPECT_EQ(game.manager->GetPowerupByType(PowerupType::TOOL_SIZE_UP).RemainingDuration(), 0.0f);
}

TEST(PowerupManager, PausedTimeDoesNotCount) {
  PowerupFixture game;
  game.manager->ActivatePowerup(PowerupType::PLAYER_SPEED_UP, 1);
  game.manager->SetPaused(true);
  game.Play(120);
  EXPECT_TRUE(game.manager->IsPowerupActive(PowerupType::PLAYER_SPEED_UP));
  EXPECT_NEAR(game.manager->GetPowerupByType(PowerupType::PLAYER_SPEED_UP).RemainingDuration(), 60, 0.05);
}

TEST(PowerupManager, ASavedRemainingTimeIsActiveAtTheNextStartAndEndsThatMuchPlayLater) {
  PowerupFixture game;
  game.manager->ActivatePowerup(PowerupType::PLAYER_SPEED_UP, 1);
  game.Play(30);  // 30 of 60 seconds used, then the player quits
  game.Restart();

  ASSERT_TRUE(game.manager->IsPowerupActive(PowerupType::PLAYER_SPEED_UP));
  EXPECT_EQ(game.bar.calls.back(), "show PLAYER_SPEED_UP");
  EXPECT_NEAR(game.manager->GetPowerupByType(PowerupType::PLAYER_SPEED_UP).RemainingDuration(), 30, 0.1);
  game.Play(29.5);
  EXPECT_TRUE(game.manager->IsPowerupActive(PowerupType::PLAYER_SPEED_UP));
  // 29.5 and 1 make 30.5 seconds, just past the 30 that were left. A restart that granted the full
  // minute again would still be active here.
  game.Play(1);
  EXPECT_FALSE(game.manager->IsPowerupActive(PowerupType::PLAYER_SPEED_UP));
}

TEST(PowerupManager, ADamagedSavedTimeMintsNothing) {
  struct Case {
    const char* name;
    float saved;
  };
  // The values fail in different ways. NaN makes every ordered comparison false, so a test for
  // values below zero or above a limit lets it pass, while infinity would never count down. Read
  // as seconds, 3.0e6 is almost 35 days.
  const Case cases[] = {
      {"negative", -120.0f},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"infinite", std::numeric_limits<float>::infinity()},
      {"more than a day", 3.0e6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerupFixture game;
    game.gameData->SavePowerup("PLAYER_SPEED_UP", c.saved);
    game.Restart();
    EXPECT_FALSE(game.manager->IsPowerupActive(PowerupType::PLAYER_SPEED_UP));
    EXPECT_EQ(game.manager->GetPowerupByType(PowerupType::PLAYER_SPEED_UP).RemainingDuration(), 0.0f);
  }
}

TEST(PowerupManager, AKindMissingFromTheListIsReportedByName) {
  PowerupFixture game;
  EXPECT_FALSE(game.manager->IsPowerupActive(PowerupType::TRAIN_SPEED_UP));
  EXPECT_EQ(game.manager->GetDefaultPowerupDuration(PowerupType::TRAIN_SPEED_UP), 0);
  // Asking whether a missing kind is on, or for its default duration, gives false and 0, but
  // fetching the kind throws. The try block is there so the message can be compared, as
  // EXPECT_THROW checks just the type.
  try {
    game.manager->GetPowerupByType(PowerupType::TRAIN_SPEED_UP);
    FAIL() << "a missing kind must be reported";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "No powerup class found for this type => TRAIN_SPEED_UP");
  }
  EXPECT_STREQ(PowerupManager::GetPowerupName(PowerupType::TRAIN_COLLECT_RESOURCES_UP), "Train Efficiency");
  EXPECT_THROW(pellora::PowerupTypeName(static_cast<PowerupType>(7)), std::out_of_range);
}

namespace {
// Counts the operations an event invokes by name. Returning false for an unknown name matters,
// since an event bound to a whole object goes to the first component that accepts the name.
struct Counter : engine::Component {
  int on = 0;
  int off = 0;
  bool InvokeOperation(const std::string& name) override {
    if (name == "On") ++on;
    else if (name == "Off") ++off;
    else return false;
    return true;
  }
};
}  // namespace

TEST(PowerupReactorBehaviour, StartsInTheKindsStateAndFollowsItsChanges) {
  PowerupFixture game;
  game.manager->ActivatePowerup(PowerupType::PLAYER_SPEED_UP, 1);

  engine::GameObject* object = game.scene->CreateGameObject("Character");
  object->SetActive(false);
  auto* counter = object->AddComponent<Counter>();
  // A second Counter on the same object. The reactor's events name the object and so stop at the
  // first Counter, while the fx events name this one directly. With the two added in reverse
  // order, both would land on this one.
  auto* fxCounter = object->AddComponent<Counter>();
  auto* fx = object->AddComponent<pellora::PowerupFx>();
  fx->_onPowerupActivation.Add(fxCounter, "On");
  fx->_onPowerupDeactivation.Add(fxCounter, "Off");
  auto* reactor = object->AddComponent<pellora::PowerupReactorBehaviour>();
  reactor->_powerupType = PowerupType::PLAYER_SPEED_UP;
  reactor->_onPowerupActivation.Add(object, "On");  // the first component that knows it
  reactor->_onPowerupDeactivation.Add(object, "Off");
  reactor->_powerupsFx = {fx};
  game.container->InjectGameObject(*object);
  object->SetActive(true);

  EXPECT_EQ(counter->on, 1) << "created while its kind is on, the reactor starts on";
  EXPECT_EQ(fxCounter->on, 1);
  game.Play(61);
  EXPECT_EQ(counter->off, 1);
  EXPECT_EQ(fxCounter->off, 1);
  game.manager->ActivatePowerup(PowerupType::PLAYER_SPEED_UP, 1);
  EXPECT_EQ(counter->on, 2);

  // The counters die with the object, so the last check asks the manager instead. Reaching it
  // shows that ending the kind did not call the destroyed reactor.
  game.runtime.DestroyImmediate(object);
  game.Play(61);  // the ended reactor is no longer told
  EXPECT_FALSE(game.manager->IsPowerupActive(PowerupType::PLAYER_SPEED_UP));
}
