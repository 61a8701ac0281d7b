/*
 * Connects callbacks to one powerup kind's state changes through PowerupManager. PowerupReactor
 * owns one subscription and gives it up when destroyed; the behaviour creates such a reactor in
 * Awake, once its manager is injected and knows the kind, and drops it in OnDestroy. Each state
 * change then runs the behaviour's own authored callbacks first and its PowerupFx list second.
 */
#include "game/powerups/PowerupReactor.h"

#include <memory>

namespace pellora {

PowerupReactor::PowerupReactor(PowerupManager& powerupManager, PowerupType powerupType,
                               std::function<void()> onActivation, std::function<void()> onDeactivation)
    : _powerupManager(powerupManager), _powerupType(powerupType) {
  Register(std::move(onActivation), std::move(onDeactivation));
}

void PowerupReactor::Register(std::function<void()> onActivation, std::function<void()> onDeactivation) {
  // Releasing the old pair first keeps its handle from being overwritten while still subscribed;
  // on the constructor's call nothing is registered yet, so this returns at once.
  UnRegister();
  _subscription =
      _powerupManager.SubscribeOnPowerupStateChange(_powerupType, std::move(onActivation), std::move(onDeactivation));
  _registered = true;
}

void PowerupReactor::UnRegister() {
  // A second call does nothing, which the destructor relies on after an explicit one.
  if (!_registered) return;
  _powerupManager.UnsubscribeOnPowerupStateChange(_powerupType, _subscription);
  _subscription = {};
  _registered = false;
}

void PowerupReactorBehaviour::Inject(const engine::di::Container& container) {
  _powerupManager = container.TryResolve<PowerupManager>();
}

void PowerupReactorBehaviour::Awake() {
  if (_powerupManager == nullptr) {
    engine::Log::Error("[PowerupReactorBehaviour] " + gameObject().name() + " was built without its services: it reacts to nothing");
    return;
  }
  if (_powerupManager->FindPowerup(_powerupType) == nullptr) {
    engine::Log::Error(std::string("[PowerupReactorBehaviour] No powerup class found for this type => ") +
                       PowerupTypeName(_powerupType));
    return;
  }
  _powerupReactor = std::make_unique<PowerupReactor>(
      *_powerupManager, _powerupType, [this] { OnActivation(); }, [this] { OnDeactivation(); });
  // A reactor created while its kind is already on starts in the right state.
  if (_powerupManager->IsPowerupActive(_powerupType)) {
    OnActivation();
  } else {
    // Just the looks are switched off here; this behaviour's own _onPowerupDeactivation is not
    // invoked.
    for (PowerupFx* fx : _powerupsFx) {
      if (fx != nullptr) fx->Deactivate();
    }
  }
}

// The handlers capture this, so the subscription has to end with the component.
void PowerupReactorBehaviour::OnDestroy() { _powerupReactor.reset(); }

void PowerupReactorBehaviour::OnActivation() {
  _onPowerupActivation.Invoke();
  for (PowerupFx* fx : _powerupsFx) {
    if (fx != nullptr) fx->Activate();
  }
}

void PowerupReactorBehaviour::OnDeactivation() {
  _onPowerupDeactivation.Invoke();
  for (PowerupFx* fx : _powerupsFx) {
    if (fx != nullptr) fx->Deactivate();
  }
}

}  // namespace pellora
