// What reacts to one powerup kind: a pair of handlers subscribed to the kind's activation and
// deactivation for as long as the reactor holds them. PowerupReactorBehaviour puts one on a scene object;
// PowerupFx is a switchable look it drives.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/BoundCallbacks.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupType.h"

namespace pellora {

class PowerupReactor {
 public:
  PowerupReactor(PowerupManager& powerupManager, PowerupType powerupType, std::function<void()> onActivation,
                 std::function<void()> onDeactivation);
  ~PowerupReactor() { UnRegister(); }
  PowerupReactor(const PowerupReactor&) = delete;
  PowerupReactor& operator=(const PowerupReactor&) = delete;

  // Subscribes another pair in place of the current one.
  void Register(std::function<void()> onActivation, std::function<void()> onDeactivation);
  void UnRegister();

 private:
  PowerupManager& _powerupManager;
  PowerupType _powerupType;
  PowerupManager::Subscription _subscription;
  bool _registered = false;
};

// A look switched with a kind (a glow on the tool, a trail behind the character).
class PowerupFx : public engine::Component {
 public:
  engine::BoundCallbacks _onPowerupActivation;    // authored
  engine::BoundCallbacks _onPowerupDeactivation;  // authored

  void Activate() { _onPowerupActivation.Invoke(); }
  void Deactivate() { _onPowerupDeactivation.Invoke(); }
};

class PowerupReactorBehaviour : public engine::Component, public engine::di::Injectable {
 public:
  // Authored.
  PowerupType _powerupType = PowerupType::PLAYER_SPEED_UP;
  engine::BoundCallbacks _onPowerupActivation;
  engine::BoundCallbacks _onPowerupDeactivation;
  std::vector<PowerupFx*> _powerupsFx;

  void Inject(const engine::di::Container& container) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnActivation();
  void OnDeactivation();

  PowerupManager* _powerupManager = nullptr;
  std::unique_ptr<PowerupReactor> _powerupReactor;
};

}  // namespace pellora
