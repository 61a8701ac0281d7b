/*
 * Runs a pickup's life on the map: the spawn jump, the wait with interaction on, and the exit by
 * being taken or by timing out. Both exits meet in Despawn, which stops the timer, switches
 * interaction off, shrinks the object and then destroys it. The flags _taken and _despawning make
 * each exit happen once. The panel reports back through two events, bound in Awake and released in
 * OnDestroy.
 */
#include "game/powerups/PowerupObject.h"

#include <fmt/format.h>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupObjectUI.h"
#include "game/world/MappedObject.h"

namespace pellora {

void PowerupObject::Inject(const engine::di::Container& container) {
  _powerupManager = &container.Resolve<PowerupManager>();
}

void PowerupObject::Awake() {
  // Its entry in entity detection comes with the template, injected with it.
  _mappedObject = GetComponent<MappedObject>();
  if (_mappedObject == nullptr) {
    engine::Log::Error("[PowerupObject] " + gameObject().name() + " has no MappedObject: the player cannot reach it");
  }
  if (_powerupObjectUI != nullptr) {
    _powerupObjectUI->Configure(_powerupManager->GetDefaultPowerupDuration(_powerupType), _powerupType);
    // Both handlers capture this directly, so OnDestroy has to remove them by their tokens.
    _takeToken = _powerupObjectUI->OnTake.Add([this](PowerupType kind) { OnTake(kind); });
    _adsRequestToken = _powerupObjectUI->OnAdsRequest.Add([this] { CancelDespawn(); });
  } else {
    engine::Log::Warning("[PowerupObject] " + gameObject().name() + " has no panel: it cannot be taken");
  }
}

void PowerupObject::OnDestroy() {
  if (_mappedObject != nullptr && _mappedObject->IsRegistered()) _mappedObject->UnregisterMap();
  if (_powerupObjectUI != nullptr) {
    _powerupObjectUI->OnTake.Remove(_takeToken);
    _powerupObjectUI->OnAdsRequest.Remove(_adsRequestToken);
  }
}

std::string PowerupObject::DespawnId() const {
  // The object's address keeps the id distinct among living pickups, so cancelling one timer
  // leaves the others running.
  return fmt::format("powerup_despawn_{}", static_cast<const void*>(this));
}

void PowerupObject::SpawnAnimation(const glm::vec3& endPos, std::function<void()> onComplete) {
  transform().SetLocalScale(glm::vec3(0));
  engine::Tween::Scale(transform(), 1.0f, kSpawnScaleSeconds).SetEase(engine::Ease::OutBack).SetLink(this);
  // Growth ends after 0.3 seconds and the jump after 0.8, so the callback is tied to the jump,
  // which finishes last. An empty callback is allowed.
  engine::Tween::Jump(transform(), endPos, kJumpHeight, 1, kJumpSeconds)
      .SetLink(this)
      .OnComplete([done = std::move(onComplete)] {
        if (done) done();
      });
}

void PowerupObject::SetupDespawn(float seconds) {
  engine::Tween::DelayedCall(seconds, [this] {
    // Raised before Despawn, and only for a pickup nobody took.
    if (!_taken) OnAnyPowerupExpired.Invoke(_powerupType);
    Despawn();
  }).SetId(DespawnId()).SetLink(this);
}

void PowerupObject::CancelDespawn() {
  engine::Log::Info("CancelDespawn");
  runtime().System<engine::TweenManager>().Kill(DespawnId());
}

void PowerupObject::OnTake(PowerupType powerupType) {
  if (_taken || _despawning) return;
  // Set before the manager raises its events, so a repeated take from one of their handlers is
  // refused.
  _taken = true;
  // Passing 0 selects the kind's default minutes, the same figure Awake gave the panel to show.
  _powerupManager->ActivatePowerup(powerupType, 0);
  Despawn();
}

void PowerupObject::Despawn() {
  if (_despawning) return;
  _despawning = true;
  CancelDespawn();
  // Done before the shrinking starts, so the player cannot open the panel of a pickup that is
  // vanishing.
  ToggleInteraction(false);
  engine::Tween::Scale(transform(), 0.0f, kDespawnSeconds)
      .SetLink(this)
      .OnComplete([this] { runtime().Destroy(&gameObject()); });
}

void PowerupObject::ToggleInteraction(bool state) {
  // A repeated call with the same state does nothing, which prevents a second map registration and
  // a second landing event.
  if (_interactable == state) return;
  _interactable = state;
  if (_mappedObject == nullptr) return;
  if (state) {
    // Registered first, so listeners to the landing event find the pickup already on the map.
    _mappedObject->RegisterMap(m_InteractionRadius);
    OnAnyPowerupLanded.Invoke(*this);
  } else {
    if (_mappedObject->IsRegistered()) _mappedObject->UnregisterMap();
    if (_powerupObjectUI != nullptr) _powerupObjectUI->Hide();
  }
}

void PowerupObject::OnEnter() {
  // The trigger can fire while the pickup is still jumping or already shrinking; the panel opens
  // only with interaction on. Closing in OnExit has no such condition.
  if (_interactable && _powerupObjectUI != nullptr) _powerupObjectUI->Show();
}

void PowerupObject::OnExit() {
  if (_powerupObjectUI != nullptr) _powerupObjectUI->Hide();
}

void PowerupObject::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) OnEnter();
}

void PowerupObject::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player")) OnExit();
}

}  // namespace pellora
