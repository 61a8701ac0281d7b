// The game as both runners play it: the content, the two composition roots and the scenes (loading with
// the launch gate, then the game scene), stepped one frame at a time. The headless runner steps it as
// fast as it can; the window runner at the display's pace, drawing after each frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AutoPlayer.h"
#include "AutoPlayerAds.h"
#include "InputScript.h"
#include "Options.h"
#include "PlayRecorder.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/platform/FileWriter.h"
#include "game/app/DeploymentSettings.h"

namespace pellora {
class CurrencyManager;
class EventSender;
class MapManager;
}  // namespace pellora

namespace pellora::app {

class GameSession {
 public:
  GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Loads the content and builds the loading scene; false, with the reason in `error`, when it cannot.
  bool Start(const Options& options, std::string& error);
  // The exit code of a failed Start: 2 when an argument does not fit the content (a world it lacks),
  // 1 otherwise.
  int StartFailureCode() const { return refusedArgument_ ? 2 : 1; }
  // One frame of `seconds`. False, with `error`, when the game scene could not be composed.
  bool Frame(double seconds, std::string& error);
  // What analytics still wait are sent and given a moment to be answered; then OnApplicationQuit
  // everywhere (the saves on quit), then the preferences are written.
  void Quit();

  engine::Runtime& runtime() { return runtime_; }
  // Null until the game scene is composed.
  MapManager* mapManager() const { return mapManager_; }
  CurrencyManager* currencyManager() const { return currencyManager_; }
  // The game scene's container, null until the scene is composed.
  const engine::di::Container* gameContainer() const { return gameContainer_.get(); }
  // Whether the launcher has laid out the current world (and the launch options were applied).
  bool launched() const { return launched_; }
  int runs() const { return runs_; }
  int unlockedByHook() const { return unlockedByHook_; }
  const PlayRecorder& recorder() const { return *recorder_; }
  // The bot, when it plays.
  const AutoPlayer* autoPlayer() const { return autoPlayer_.get(); }
  const AutoPlayerAds* autoPlayerAds() const { return autoPlayerAds_.get(); }
  // Wall-clock seconds the bot has spent deciding (its ticks, without what the game did at once in answer
  // to its presses: BotTime.h), so that its cost is told from the game's.
  double botSeconds() const { return botSeconds_; }
  // The same in the thread's processor time, counted only while BotTime::MeasuringProcessorTime().
  double botCpuSeconds() const { return botCpuSeconds_; }
  // The current tool level, or -1 before the player exists.
  int ToolLevel() const;
  // The analytics sender, once the application's composition root has bound it.
  EventSender* eventSender() const;

  // Called once, in the frame the world is first laid out, after the launch options were applied.
  std::function<void()> onLaunched;

 private:
  void WatchAnalyticsOnceReady();
  // Without the bot and without a player at the screen, the consent dialog is declined.
  void AnswerConsentUnattended();
  void RegisterSprites();

  // Torn down in the reverse order: the scenes (with the runtime) first, then the services, then the
  // content, so that every component is gone before the services it was given and every service before
  // the assets.
  // The game's saves are written on the writer's thread while the session lives (ended last).
  engine::platform::BackgroundWriting backgroundWriting_;
  Options options_;
  engine::content::TypeRegistry registry_;
  std::unique_ptr<engine::content::ContentDatabase> content_;
  DeploymentSettings deployment_;
  engine::di::Container projectContainer_;
  std::unique_ptr<engine::di::Container> gameContainer_;
  engine::Runtime runtime_;

  MapManager* mapManager_ = nullptr;
  CurrencyManager* currencyManager_ = nullptr;
  std::unique_ptr<AutoPlayer> autoPlayer_;
  std::unique_ptr<AutoPlayerAds> autoPlayerAds_;
  std::optional<InputScript> inputScript_;
  // Last: it lets go of the events of everything above before they go.
  std::unique_ptr<PlayRecorder> recorder_;
  std::string compositionError_;
  bool analyticsWatched_ = false;
  bool adsKitWatched_ = false;
  bool interstitialForced_ = false;
  bool refusedArgument_ = false;
  bool launched_ = false;
  int runs_ = 0;
  int unlockedByHook_ = 0;
  double botSeconds_ = 0;
  double botCpuSeconds_ = 0;
};

}  // namespace pellora::app
