// Drops a powerup after every so many successful tool hits, once powerups are unlocked (a world other
// than the first, or a tile holding a powerup trigger; saved for good in the global game data). The
// pickup pops out of the last resource hit and jumps to a free walkable point nearby; it waits there for
// the player and vanishes after a while. Two drops are at least `_powerupMinimumSpawnInterval` apart.
#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/player/IPowerupSpawner.h"
#include "game/powerups/PowerupType.h"

namespace engine {
class Collider;
class ObjectTemplate;
}  // namespace engine

namespace pellora {

class GameDataManager;
class MapManager;
class PowerupObject;

class PowerupSpawner : public engine::Component, public engine::di::Injectable, public IPowerupSpawner {
 public:
  // Authored.
  glm::vec2 _hitCountBeforeSpawn{40, 40};  // hits between two drops, drawn in [x, y]
  float _powerupMinimumSpawnInterval = 10.0f;
  float _timeBeforePowerupDespawn = 30.0f;
  std::vector<const engine::ObjectTemplate*> _powerupObjects;  // one per kind that can drop

  void Inject(const engine::di::Container& container) override;

  // After each successful tool hit at `hitPosition`.
  void IncrementHitCount(const glm::vec3& hitPosition);
  void OnHit(const glm::vec3& position) override { IncrementHitCount(position); }
  void UnlockPowerup();

  bool IsUnlocked() const { return _powerupUnlocked; }
  int CurrentHitCount() const { return _currentHitCount; }
  int HitCountNeeded() const { return _hitCount; }
  bool CanSpawn() const { return _canSpawnPowerup; }

  // A free walkable point about 4 units from `hitPosition`, after up to 1000 random tries; false when
  // none was accepted.
  bool FindLandingPoint(const glm::vec3& hitPosition, glm::vec3& landingPoint);

  // Raised when a pickup has been placed (its kind, where it lands), for the traces.
  engine::Event<PowerupType, glm::vec3> OnPowerupSpawned;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DrawHitCount();
  void OnMapLoaded();

  GameDataManager* _gameDataManager = nullptr;
  MapManager* _mapManager = nullptr;
  bool _powerupUnlocked = false;
  int _currentHitCount = 0;
  int _hitCount = 40;
  bool _canSpawnPowerup = true;
  int _walkableLayerMask = 0;
  std::array<engine::Collider*, 100> _colliders{};
  engine::EventToken _mapLoadedToken = 0;
};

}  // namespace pellora
