// One kind's boost: its remaining seconds (saved in the global game data under the kind's lower-case name
// followed by "_duration") and its active state. Taking a powerup adds minutes; boosts stack in time, not
// in strength. OnActivate and OnDeactivate are raised only when the state changes, never on added time.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/powerups/PowerupType.h"

namespace pellora {

class GameDataManager;
class IPowerupUIManager;

class PowerupBase {
 public:
  // A saved remaining time beyond this is not something play can have produced: it is ignored.
  static constexpr float kMaxSavedSeconds = 24.0f * 60.0f * 60.0f;

  engine::Event<> OnActivate;
  engine::Event<> OnDeactivate;

  // Authored.
  PowerupType _powerupType = PowerupType::PLAYER_SPEED_UP;
  int _defaultAddDuration = 3;  // minutes added by one taken powerup

  // Set by the manager.
  GameDataManager* _gameDataManager = nullptr;
  IPowerupUIManager* _powerupUIManager = nullptr;

  void AddPowerupDurationDefault() { AddPowerupDurationCustom(_defaultAddDuration); }
  void Add() { AddPowerupDurationDefault(); }
  // Activates the kind when idle, then adds the minutes; the new remaining time is saved.
  void AddPowerupDurationCustom(int minutes);
  // Idle at once, remaining 0.
  void DeactivatePowerup();
  void Clear() { DeactivatePowerup(); }
  // An idle kind with time left (restored from the save) becomes active without added time.
  void RefreshPowerUp();
  // Counts `deltaTime` down while active and deactivates at zero; answers the seconds left.
  float UpdatePowerUpTimer(float deltaTime);
  // "mm:ss" of the remaining time.
  std::string GetFormattedRemainingDuration() const;

  void LoadPowerupSavedTimer();
  void SavePowerupTimer() const;

  float RemainingDuration() const { return _powerupRemainingDuration; }
  bool IsActive() const { return _powerupActiveState; }
  const std::string& TimerDebug() const { return _timerDebug; }

 private:
  void Activate();

  std::string _timerDebug = "00:00";
  float _powerupRemainingDuration = 0.0f;
  bool _powerupActiveState = false;
};

// "mm:ss" of a number of seconds: the minutes and seconds components of the time span, two digits each.
std::string FormatPowerupDuration(float seconds);

}  // namespace pellora
