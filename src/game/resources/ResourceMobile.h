// A resource that wanders: a creature that walks from point to point over the unlocked tiles of its zone
// once its tile opens, and runs faster (with flee particles) while emptied, until it regrows.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "game/resources/Resource.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace pellora {

class Tile;
class WorldZone;

class ResourceMobile : public Resource {
 public:
  static constexpr int MaxRecentTiles = 3;
  static constexpr float TurnRate = 8;    // heading turn factor per second
  static constexpr float HeightRate = 8;  // ground-height smoothing per second

  // Authored.
  WorldZone* m_Zone = nullptr;
  float m_SpeedWalk = 1;
  float m_SpeedRunning = 3;
  engine::Animator* m_Animator = nullptr;
  engine::ParticleSystem* m_ParticlesOnFlee = nullptr;

  bool IsWalking() const { return _isWalking; }
  float Speed() const { return _speed; }
  const std::vector<Tile*>& LastUsedTiles() const { return _lastUsedTiles; }
  Tile* LastTile() const { return _lastTile; }

  void StartWandering();

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static engine::Sequence Wander(ResourceMobile* self);
  void SetTrigger(const char* trigger);
  void HandleTileActivated();
  void HandleHit(const OnHitEvent& hit);
  void HandleEmpty();
  void HandleRespawn();

  bool _isWalking = false;
  float _speed = 1;
  std::vector<Tile*> _lastUsedTiles;
  Tile* _parentTile = nullptr;
  Tile* _lastTile = nullptr;
  float _heightCache = 0;
  glm::vec3 _cachePosition{0};
  int _walkableLayerMask = 0;
  engine::SequenceHandle _wanderSequence;
  engine::EventToken hitToken_ = 0, emptyToken_ = 0, respawnToken_ = 0, tileToken_ = 0;
};

}  // namespace pellora
