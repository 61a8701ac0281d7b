/*
 * Counts tool hits and turns enough of them into a pickup. Awake loads the unlocked flag, draws
 * the first hit target and listens for map loads, which can unlock powerups. From then on
 * IncrementHitCount does the work: it checks the unlock, the count and the cooldown, picks a
 * template, finds a landing point and builds the object. Only a completed spawn resets the count,
 * draws a new target and starts the cooldown. Inject has to run before Awake, which uses both
 * managers.
 */
#include "game/powerups/PowerupSpawner.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/powerups/PowerupObject.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"
#include "game/world/Random.h"

namespace pellora {

namespace {
constexpr int kLandingAttempts = 1000;
constexpr float kLandingDistance = 4.0f;
// The ray starts at height 5 whatever the hit's own height, and reaches down to y = -95 (5 - 100).
constexpr float kRayHeight = 5.0f;
constexpr float kRayLength = 100.0f;
constexpr float kClearanceRadius = 0.2f;
constexpr int kIgnoredLayer = 8;
}  // namespace

void PowerupSpawner::Inject(const engine::di::Container& container) {
  _gameDataManager = &container.Resolve<GameDataManager>();
  _mapManager = &container.Resolve<MapManager>();
}

void PowerupSpawner::Awake() {
  _walkableLayerMask = engine::LayerMask::GetMask({"Walkable"});
  _powerupUnlocked = _gameDataManager->GetPowerupUnlockedGlobalState();
  DrawHitCount();
  _mapLoadedToken = _mapManager->OnMapLoaded.Add([this] { OnMapLoaded(); });
}

void PowerupSpawner::OnDestroy() {
  if (_mapLoadedToken != 0) _mapManager->OnMapLoaded.Remove(_mapLoadedToken);
  _mapLoadedToken = 0;
}

void PowerupSpawner::OnMapLoaded() {
  const auto& worlds = _mapManager->Worlds();
  if (worlds.empty()) return;
  // Loading world 0 unlocks nothing, but a flag already loaded as true stays true.
  if (_mapManager->GetCurrentWorldID() != 0) UnlockPowerup();
}

void PowerupSpawner::UnlockPowerup() {
  if (_powerupUnlocked) return;
  _powerupUnlocked = true;
  _gameDataManager->SavePowerupUnlockedGlobalState(true);
}

void PowerupSpawner::DrawHitCount() {
  const float low = std::min(_hitCountBeforeSpawn.x, _hitCountBeforeSpawn.y);
  const float high = std::max(_hitCountBeforeSpawn.x, _hitCountBeforeSpawn.y);
  // The cast drops the fraction, so a draw of 12.9 needs 12 hits, and the floor of 1 covers
  // authored values below 1. The bounds may be authored in either order.
  _hitCount = std::max(1, static_cast<int>(Random::Range(low, high)));
}

bool PowerupSpawner::FindLandingPoint(const glm::vec3& hitPosition, glm::vec3& landingPoint) {
  // Sets each layer bit except number 8, so colliders on that layer cannot block a point.
  const int clearanceMask = ~(1 << kIgnoredLayer);
  for (int attempt = 0; attempt < kLandingAttempts; ++attempt) {
    const float angle = Random::Range(0.0f, 6.2831853f);
    const glm::vec2 dir{std::cos(angle), std::sin(angle)};
    // dir.y is applied to z, so the candidates lie on a horizontal circle: for a hit at (10, 0,
    // 20) and angle 0 the ray starts at (14, 5, 20).
    const glm::vec3 origin{hitPosition.x + kLandingDistance * dir.x, kRayHeight, hitPosition.z + kLandingDistance * dir.y};
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, {0, -1, 0}, hit, kRayLength, _walkableLayerMask)) continue;
    const int count = engine::Physics::OverlapSphere(hit.point, kClearanceRadius, _colliders.data(),
                                                     static_cast<int>(_colliders.size()), clearanceMask);
    // A point is rejected at the first collider that is not a base tile, the player or on a
    // walkable layer; with no overlap at all it is accepted.
    bool clear = true;
    for (int i = 0; i < count && clear; ++i) {
      const engine::Collider* collider = _colliders[static_cast<std::size_t>(i)];
      clear = collider->CompareTag("BaseTile") || collider->CompareTag("Player") ||
              engine::LayerMask(_walkableLayerMask).Contains(collider->layer());
    }
    if (clear) {
      landingPoint = hit.point;
      return true;
    }
  }
  return false;
}

void PowerupSpawner::IncrementHitCount(const glm::vec3& hitPosition) {
  if (!_powerupUnlocked) return;
  // Hits keep counting during the cooldown, so if the target is met by then, the first hit after
  // it tries to spawn.
  ++_currentHitCount;
  if (!_canSpawnPowerup || _currentHitCount < _hitCount) return;
  if (_powerupObjects.empty()) {
    engine::Log::Error("[PowerupSpawner] no powerup object found for any type");
    return;
  }
  const engine::ObjectTemplate* objectTemplate =
      _powerupObjects[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_powerupObjects.size())))];
  glm::vec3 landingPoint;
  // No free point: nothing spawns and the counters stay, so the next hit tries again.
  if (objectTemplate == nullptr || !FindLandingPoint(hitPosition, landingPoint)) return;
  engine::Log::Info("Target End Point Found");

  engine::GameObject* object = _mapManager->InstantiateTemplate(*objectTemplate);
  auto* powerup = object != nullptr ? object->GetComponent<PowerupObject>() : nullptr;
  if (powerup == nullptr) {
    engine::Log::Error("[PowerupSpawner] the powerup template builds no PowerupObject");
    // An object built without a PowerupObject is destroyed again, and the counters stay as they
    // were.
    if (object != nullptr) runtime().Destroy(object);
    return;
  }
  object->transform().SetPosition(hitPosition);
  const float despawnSeconds = _timeBeforePowerupDespawn;
  engine::Ref<PowerupObject> ref(powerup);
  // Interaction and the despawn delay start only when the jump ends. The Ref is checked because
  // the pickup may be gone by then, and the delay is copied so that the callback does not need the
  // spawner.
  powerup->SpawnAnimation(landingPoint, [ref, despawnSeconds] {
    if (PowerupObject* spawned = ref.Get()) {
      spawned->ToggleInteraction(true);
      spawned->SetupDespawn(despawnSeconds);
    }
  });
  OnPowerupSpawned.Invoke(powerup->_powerupType, landingPoint);

  _currentHitCount = 0;
  DrawHitCount();
  _canSpawnPowerup = false;
  engine::Tween::DelayedCall(_powerupMinimumSpawnInterval, [this] { _canSpawnPowerup = true; }).SetTarget(this).SetLink(this);
}

}  // namespace pellora
