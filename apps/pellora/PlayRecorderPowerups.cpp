// The powerup lines of the trace and the summary's counts of powerups taken.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayRecorder.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupObject.h"
#include "game/powerups/PowerupSpawner.h"
#include "game/ui/RewardPopupEvents.h"

namespace pellora::app {

using Json = nlohmann::ordered_json;

namespace {
// Widens to double before rounding, so that 1.234 is written to the trace as 1.23 and not with the
// long tail of digits a float would show.
double Hundredths(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

// The subscriptions, let go with the recorder, which the session destroys before the scenes.
struct PlayRecorder::PowerupWatch {
  PowerupManager* manager = nullptr;
  PowerupSpawner* spawner = nullptr;
  // The kind is kept beside each subscription because unsubscribing asks for both.
  std::vector<std::pair<PowerupType, PowerupManager::Subscription>> states;
  engine::EventToken taken = 0;
  engine::EventToken spawned = 0;
  engine::EventToken expired = 0;
  engine::EventToken rewardPopup = 0;
  // Uses the manager and the spawner without a null test: WatchPowerups sets both right after
  // creating the watch, and both must still be alive when it goes.
  ~PowerupWatch() {
    PowerupObject::OnAnyPowerupExpired.Remove(expired);
    OnRewardPopup.Remove(rewardPopup);
    for (const auto& [kind, subscription] : states) manager->UnsubscribeOnPowerupStateChange(kind, subscription);
    manager->OnPowerupTaken.Remove(taken);
    spawner->OnPowerupSpawned.Remove(spawned);
  }
};

// A second call replaces the watch, and destroying the old one removes its subscriptions. The
// handlers here call Write without testing for tracing, since Write does that itself.
void PlayRecorder::WatchPowerups(PowerupManager& powerupManager, PowerupSpawner& powerupSpawner) {
  powerups_ = std::make_shared<PowerupWatch>();
  powerups_->manager = &powerupManager;
  powerups_->spawner = &powerupSpawner;
  for (const PowerupBase& record : powerupManager._powerupBases) {
    const PowerupType kind = record._powerupType;
    // Copied into both handlers, which run long after this loop's variables are gone.
    const std::string name = PowerupTypeName(kind);
    powerups_->states.emplace_back(
        kind, powerupManager.SubscribeOnPowerupStateChange(
                  kind, [this, name] { Write("powerupActivated", Json{{"powerup", name}}.dump()); },
                  [this, name] { Write("powerupEnded", Json{{"powerup", name}}.dump()); }));
  }
  powerups_->taken = powerupManager.OnPowerupTaken.Add([this](PowerupType kind, int minutes) {
    // A kind taken for the first time starts from 0 in the map. The count goes up with or without
    // a trace.
    ++powerupsTaken_[PowerupTypeName(kind)];
    Write("powerupTaken", Json{{"powerup", PowerupTypeName(kind)}, {"minutes", minutes}}.dump());
  });
  powerups_->spawned = powerupSpawner.OnPowerupSpawned.Add([this](PowerupType kind, glm::vec3 at) {
    ++powerupsSpawned_;
    Write("powerupSpawned", Json{{"powerup", PowerupTypeName(kind)},
                                 {"position", {Hundredths(at.x), Hundredths(at.y), Hundredths(at.z)}}}
                                .dump());
  });
  powerups_->rewardPopup = OnRewardPopup.Add([this](const RewardPopupReport& report) {
    Write("rewardPopup", Json{{"popup", report.popup}, {"action", report.action}, {"reward", report.reward}}.dump());
  });
  // This event belongs to the class, not to the manager or spawner passed in, so it reports
  // powerups whatever spawner they came from.
  powerups_->expired = PowerupObject::OnAnyPowerupExpired.Add([this](PowerupType kind) {
    ++powerupsExpired_;
    Write("powerupExpired", Json{{"powerup", PowerupTypeName(kind)}}.dump());
  });
}

}  // namespace pellora::app
