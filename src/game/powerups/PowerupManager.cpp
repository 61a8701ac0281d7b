/*
 * Drives the list of powerup records and is the entry point for taking, querying and observing
 * them by kind. Awake hands each record its services and loads its time, Start revives those with
 * time left, and Update counts them down and feeds the bar. Handlers called from these loops must
 * not add or remove records, since that would invalidate the iteration.
 */
#include "game/powerups/PowerupManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/powerups/IPowerupUIManager.h"
#include "game/world/GameDataManager.h"

namespace pellora {

void PowerupManager::Inject(const engine::di::Container& container) {
  _gameDataManager = &container.Resolve<GameDataManager>();
  // The bar is optional, so it may be null here and its uses are guarded; the game data is
  // required.
  _powerupUIManager = container.TryResolve<IPowerupUIManager>();
}

void PowerupManager::Awake() {
  for (PowerupBase& powerup : _powerupBases) {
    // Set before loading, because LoadPowerupSavedTimer returns at once without a data manager.
    powerup._gameDataManager = _gameDataManager;
    powerup._powerupUIManager = _powerupUIManager;
    powerup.LoadPowerupSavedTimer();
  }
}

// Kept apart from loading so that handlers subscribed between Awake and Start still hear
// OnActivate for a restored boost.
void PowerupManager::Start() {
  for (PowerupBase& powerup : _powerupBases) powerup.RefreshPowerUp();
}

void PowerupManager::Update() {
  // Pausing freezes the countdown and the bar's text; the kinds stay active and time can still be
  // added.
  if (_isPaused) return;
  const float deltaTime = engine::Time::DeltaTime();
  for (PowerupBase& powerup : _powerupBases) {
    if (!powerup.IsActive()) continue;
    const float remaining = powerup.UpdatePowerUpTimer(deltaTime);
    // Checked again because the call above may just have ended the boost and closed its slot.
    if (_powerupUIManager != nullptr && powerup.IsActive()) {
      _powerupUIManager->UpdatePowerupTimerByType(powerup._powerupType, powerup.TimerDebug(), remaining);
    }
  }
}

void PowerupManager::OnApplicationQuit() { SavePowerups(); }

void PowerupManager::ActivatePowerup(PowerupType powerupType, int customDuration) {
  // A kind without a record throws here, before any time is added or event raised.
  PowerupBase& powerup = GetPowerupByType(powerupType);
  const int minutes = customDuration != 0 ? customDuration : powerup._defaultAddDuration;
  powerup.AddPowerupDurationCustom(minutes);
  // Reports the minutes really added: a request of 0 with a default of 3 is announced as 3.
  OnPowerupTaken.Invoke(powerupType, minutes);
}

bool PowerupManager::IsPowerupActive(PowerupType powerupType) const {
  const PowerupBase* powerup = FindPowerup(powerupType);
  return powerup != nullptr && powerup->IsActive();
}

int PowerupManager::GetDefaultPowerupDuration(PowerupType powerupType) const {
  const PowerupBase* powerup = FindPowerup(powerupType);
  return powerup != nullptr ? powerup->_defaultAddDuration : 0;
}

PowerupManager::Subscription PowerupManager::SubscribeOnPowerupStateChange(PowerupType powerupType,
                                                                           std::function<void()> onActivate,
                                                                           std::function<void()> onDeactivate) {
  PowerupBase& powerup = GetPowerupByType(powerupType);
  Subscription subscription;
  // An empty handler is not added and its token stays 0, which the unsubscribe call reads as
  // nothing to remove.
  if (onActivate) subscription.onActivate = powerup.OnActivate.Add(std::move(onActivate));
  if (onDeactivate) subscription.onDeactivate = powerup.OnDeactivate.Add(std::move(onDeactivate));
  return subscription;
}

void PowerupManager::UnsubscribeOnPowerupStateChange(PowerupType powerupType, const Subscription& subscription) {
  // Searches by hand instead of calling GetPowerupByType, so an unknown kind is ignored rather
  // than thrown on.
  for (PowerupBase& powerup : _powerupBases) {
    if (powerup._powerupType != powerupType) continue;
    if (subscription.onActivate != 0) powerup.OnActivate.Remove(subscription.onActivate);
    if (subscription.onDeactivate != 0) powerup.OnDeactivate.Remove(subscription.onDeactivate);
    return;
  }
}

// The first match wins if a kind is listed twice. The pointer refers into the vector and is valid
// only until the list is resized.
const PowerupBase* PowerupManager::FindPowerup(PowerupType powerupType) const {
  for (const PowerupBase& powerup : _powerupBases) {
    if (powerup._powerupType == powerupType) return &powerup;
  }
  return nullptr;
}

PowerupBase& PowerupManager::GetPowerupByType(PowerupType powerupType) {
  for (PowerupBase& powerup : _powerupBases) {
    if (powerup._powerupType == powerupType) return powerup;
  }
  throw std::logic_error(std::string("No powerup class found for this type => ") + PowerupTypeName(powerupType));
}

const char* PowerupManager::GetPowerupName(PowerupType powerupType) {
  switch (powerupType) {
    case PowerupType::PLAYER_SPEED_UP: return "Faster Speed";
    case PowerupType::TOOL_SIZE_UP: return "Bigger Tool";
    case PowerupType::TOOL_STRENGTH_UP: return "Stronger Tool";
    case PowerupType::TRAIN_SPEED_UP: return "Faster Train";
    case PowerupType::TRAIN_COLLECT_RESOURCES_UP: return "Train Efficiency";
  }
  // Reached only by a value outside the cases above; a new kind needs its own case or its panel
  // title throws here.
  throw std::out_of_range("powerupType");
}

void PowerupManager::SavePowerups() const {
  // Idle kinds are written too, with whatever time they hold.
  for (const PowerupBase& powerup : _powerupBases) powerup.SavePowerupTimer();
}

}  // namespace pellora
