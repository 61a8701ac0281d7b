// A powerup lying on the map. It pops out of the resource hit last, jumps to its landing point and then
// waits, with interaction on, for the player; standing at it opens its panel, which offers the kind
// for a rewarded ad. Taken, it adds the kind's default minutes and vanishes; untouched, it vanishes after
// the spawner's delay (the delay is cancelled while an ad is being watched). It belongs to the current
// world's map and dies with it.
#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/powerups/PowerupType.h"
#include "game/world/IInteractible.h"

namespace pellora {

class MappedObject;
class PowerupManager;
class PowerupObjectUI;

class PowerupObject : public engine::Component, public engine::di::Injectable, public IInteractible {
 public:
  static constexpr float kSpawnScaleSeconds = 0.3f;
  static constexpr float kJumpHeight = 2.0f;
  static constexpr float kJumpSeconds = 0.8f;
  static constexpr float kDespawnSeconds = 0.4f;

  // Authored.
  PowerupType _powerupType = PowerupType::PLAYER_SPEED_UP;
  PowerupObjectUI* _powerupObjectUI = nullptr;  // its panel
  float m_InteractionRadius = 2.5f;            // how near the player opens the panel

  void Inject(const engine::di::Container& container) override;

  // Grows from nothing while jumping to `endPos`, then calls `onComplete`.
  void SpawnAnimation(const glm::vec3& endPos, std::function<void()> onComplete);
  void SetupDespawn(float seconds);
  void CancelDespawn();
  // The panel's reward: the kind's default minutes, then gone.
  void OnTake(PowerupType powerupType);
  // Interaction off, shrinks away, destroyed.
  void Despawn();
  void ToggleInteraction(bool state);
  bool IsInteractable() const { return _interactable; }
  bool IsDespawning() const { return _despawning; }

  void OnEnter() override;
  void OnExit() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  std::string DespawnId() const;

  // Raised when a powerup has landed and waits to be taken (the bot looks for them), and when one
  // vanishes untaken (the traces).
  static inline engine::Event<PowerupObject&> OnAnyPowerupLanded;
  static inline engine::Event<PowerupType> OnAnyPowerupExpired;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  PowerupManager* _powerupManager = nullptr;
  MappedObject* _mappedObject = nullptr;
  engine::EventToken _takeToken = 0;
  engine::EventToken _adsRequestToken = 0;
  bool _interactable = false;
  bool _despawning = false;
  bool _taken = false;
};

}  // namespace pellora
