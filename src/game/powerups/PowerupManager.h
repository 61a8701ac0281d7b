// The game scene's powerups: one record per kind, authored in `_powerupBases`. It loads each kind's saved
// time when created, reactivates kinds with time left when the scene starts, counts the active ones down
// every frame (unless paused) and saves every kind's time when the application quits. Reactors subscribe
// to a kind's activation here; the pickups and the welcome-back popup add time here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/powerups/PowerupBase.h"
#include "game/powerups/PowerupType.h"

namespace pellora {

class GameDataManager;
class IPowerupUIManager;

class PowerupManager : public engine::Component, public engine::di::Injectable {
 public:
  // Authored: one record per kind.
  std::vector<PowerupBase> _powerupBases;

  void Inject(const engine::di::Container& container) override;

  // Adds `customDuration` minutes to the kind, or its default minutes when 0.
  void ActivatePowerup(PowerupType powerupType, int customDuration);
  bool IsPowerupActive(PowerupType powerupType) const;
  int GetDefaultPowerupDuration(PowerupType powerupType) const;
  // Adds the handlers that are given to the kind's events; the tokens let the caller remove exactly them.
  struct Subscription {
    engine::EventToken onActivate = 0;
    engine::EventToken onDeactivate = 0;
  };
  Subscription SubscribeOnPowerupStateChange(PowerupType powerupType, std::function<void()> onActivate,
                                             std::function<void()> onDeactivate);
  void UnsubscribeOnPowerupStateChange(PowerupType powerupType, const Subscription& subscription);
  // Throws std::logic_error "No powerup class found for this type => KIND" for a kind not in the list.
  PowerupBase& GetPowerupByType(PowerupType powerupType);
  const PowerupBase* FindPowerup(PowerupType powerupType) const;
  static const char* GetPowerupName(PowerupType powerupType);
  void SetPaused(bool state) { _isPaused = state; }
  bool IsPaused() const { return _isPaused; }
  void SavePowerups() const;

  // Raised when a kind is taken (a pickup or a reward), for the traces.
  engine::Event<PowerupType, int> OnPowerupTaken;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  GameDataManager* _gameDataManager = nullptr;
  IPowerupUIManager* _powerupUIManager = nullptr;
  bool _isPaused = false;
};

}  // namespace pellora
