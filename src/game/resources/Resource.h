// A harvestable resource (tree, rock, crop, creature): each tool hit takes health points, credits the
// matching share of the total value at once, shows a floating label, and restarts the regrowth delay;
// the resource is full again that long after its last hit. Its look follows the health through
// ResourceVisual. Nothing of it is saved: every resource starts full.
#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/world/IHittable.h"

namespace engine {
class Collider;
}

namespace pellora {

class CurrencySOImpl;
class IGameAdsManager;
class Player;

// Steps are counted in health points lost: PreviousStep before the hit, NextStep after it.
struct OnHitEvent {
  std::int32_t PreviousStep = 0;
  std::int32_t NextStep = 0;
  std::int32_t Amount = 0;
};

class Resource : public engine::Component, public engine::di::Injectable, public IHittable {
 public:
  static constexpr float TooltipCooldown = 0.7f;          // seconds between two missing-tool bubbles
  static constexpr float InterstitialSpacingSeconds = 120;  // minimum time between full-screen ads
  static constexpr int StrengthPowerupLevel = 100000;      // empties any resource in one hit

  // Authored.
  const engine::ObjectTemplate* m_LabelRewardResource = nullptr;
  const engine::ObjectTemplate* m_TooltipCannotBeHit = nullptr;
  glm::vec3 m_TooltipOffset{0};
  CurrencySOImpl* m_Currency = nullptr;
  int m_HittableLevel = 0;  // lowest tool level that can hit it (0-based)
  int m_TotalValue = 0;     // yielded by a full harvest
  int m_Health = 1;
  float m_TimerRespawnInSeconds = 5;

  engine::Event<const OnHitEvent&> OnHitPart;
  // Every hit of any resource, raised after the resource's own OnHitPart (for observers of the whole game).
  static inline engine::Event<Resource&, const OnHitEvent&> OnAnyHitPart;
  engine::Event<> OnEmptyPart;
  engine::Event<> OnRespawn;

  void Inject(const engine::di::Container& container) override;

  // Health is not consulted: an emptied resource is out of reach because its collider is off.
  bool CanBeHit(ToolHolder& toolHolder) override;
  void OnHit(ToolHolder& toolHolder) override;

  // damage × total / health in single precision, rounded to the nearest integer, halves to even.
  int GetAmountByHit(int damage) const;
  void SpawnLabelReward(int amount);
  // The missing-tool bubble, at most one per TooltipCooldown seconds over every resource.
  void SpawnTooltip();

  int CurrentHealth() const { return _currentHealth; }
  bool IsEmpty() const { return _currentHealth == 0; }
  CurrencySOImpl* Currency() const { return m_Currency; }
  bool IsRespawnPending() const { return _respawnSequence.IsRunning(); }

 protected:
  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  Player* GetPlayer();

 private:
  static engine::Sequence RespawnAfter(Resource* self, float delay);
  void Respawn();

  IGameAdsManager* _gameAdsManager = nullptr;
  engine::Ref<Player> _player;
  engine::Collider* _collider = nullptr;
  int _currentHealth = 1;
  engine::SequenceHandle _respawnSequence;
  static inline float _lastTooltipTime = std::numeric_limits<float>::lowest();
};

}  // namespace pellora
