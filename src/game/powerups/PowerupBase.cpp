/*
 * Keeps one kind's countdown and its active flag in step, and reports changes to event handlers,
 * the powerup bar and the saved data. Time enters through AddPowerupDurationCustom or the saved
 * timer, drains in UpdatePowerUpTimer and ends in DeactivatePowerup. Loading only restores the
 * seconds; RefreshPowerUp then turns them into an active boost.
 */
#include "game/powerups/PowerupBase.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/powerups/IPowerupUIManager.h"
#include "game/world/GameDataManager.h"

namespace pellora {

std::string FormatPowerupDuration(float seconds) {
  // Fractions are cut off and whole hours drop out: 125.9 gives 02:05, and so does 3725. Negative
  // and non-finite input gives 00:00.
  const long long total = seconds > 0 && std::isfinite(seconds) ? static_cast<long long>(seconds) : 0;
  return fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60);
}

void PowerupBase::Activate() {
  _powerupActiveState = true;
  OnActivate.Invoke();
  if (_powerupUIManager != nullptr) _powerupUIManager->ActivatePowerupByType(_powerupType);
}

void PowerupBase::AddPowerupDurationCustom(int minutes) {
  // Activation comes first, so OnActivate handlers do not yet see the added minutes. An idle kind
  // given 3 minutes starts at 180 seconds; taken again with 100 left it goes to 280 without
  // another event.
  if (!_powerupActiveState) Activate();
  _powerupRemainingDuration += static_cast<float>(minutes) * 60.0f;
  _timerDebug = GetFormattedRemainingDuration();
  SavePowerupTimer();
}

void PowerupBase::DeactivatePowerup() {
  // The old state is kept because the fields are cleared before the handlers run, so that they see
  // an idle kind with no time left.
  const bool wasActive = _powerupActiveState;
  _powerupActiveState = false;
  _powerupRemainingDuration = 0.0f;
  _timerDebug = "00:00";
  // Raised only on a change of state: a kind that was idle has nothing to end.
  if (wasActive) {
    OnDeactivate.Invoke();
    if (_powerupUIManager != nullptr) _powerupUIManager->DeactivatePowerupByType(_powerupType);
  }
  SavePowerupTimer();
}

void PowerupBase::RefreshPowerUp() {
  if (!_powerupActiveState && _powerupRemainingDuration > 0.0f) Activate();
}

float PowerupBase::UpdatePowerUpTimer(float deltaTime) {
  if (_powerupRemainingDuration > 0.0f && _powerupActiveState) {
    _powerupRemainingDuration -= deltaTime;
    _timerDebug = GetFormattedRemainingDuration();
  }
  // A frame may overshoot, for example 0.01 left minus 0.02; deactivation then sets the remainder
  // to exactly 0, which is what is returned. The running countdown is not saved here, only its
  // end.
  if (_powerupRemainingDuration <= 0.0f && _powerupActiveState) DeactivatePowerup();
  return _powerupRemainingDuration;
}

std::string PowerupBase::GetFormattedRemainingDuration() const {
  return FormatPowerupDuration(_powerupRemainingDuration);
}

void PowerupBase::LoadPowerupSavedTimer() {
  if (_gameDataManager == nullptr) return;
  const float saved = _gameDataManager->LoadPowerup(PowerupTypeName(_powerupType));
  // A damaged or tampered value must not mint boost time: negative, not a number or beyond what play
  // can produce counts as none.
  if (!std::isfinite(saved) || saved < 0.0f || saved > kMaxSavedSeconds) {
    engine::Log::Warning(fmt::format("[PowerupBase] Ignoring the saved remaining time {} of {}", saved,
                                     PowerupTypeName(_powerupType)));
    _powerupRemainingDuration = 0.0f;
    return;
  }
  _powerupRemainingDuration = saved;
  _timerDebug = GetFormattedRemainingDuration();
}

void PowerupBase::SavePowerupTimer() const {
  if (_gameDataManager != nullptr) {
    // The clamp keeps negative time out of the save, where loading would reject it.
    _gameDataManager->SavePowerup(PowerupTypeName(_powerupType), std::max(_powerupRemainingDuration, 0.0f));
  }
}

}  // namespace pellora
