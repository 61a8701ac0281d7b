// A sack lying on a tile that gives a fixed amount of one currency for watching a rewarded ad. Walking up
// to it swaps its price bubble for the ad panel; when the ad pays, the reward flies to the character and
// the bag goes. Nothing is saved: a taken bag is back when the world loads again. It pays once, however
// often its button is pressed or the ad calls back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "game/facilities/LootBagData.h"
#include "game/world/IInteractible.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace pellora {

class CurrencyManager;
class IGameAdsManager;
class IHapticManager;
class LootBagUI;
class MappedObject;
class ResourceAnimation;
class Tile;

class LootBag : public engine::Component, public engine::di::Injectable, public IInteractible {
 public:
  static constexpr float DetectionRadius = 2.0f;
  static constexpr int FlightIcons = 30;
  static constexpr float FlightSeconds = 1.25f;

  // Authored.
  LootBagData m_LootBagData;
  engine::Animator* m_Animator = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ChangeState(bool enable);
  void OnEnter() override;
  void OnExit() override;
  void OnClickButton();

  // Read-only views for the bot, the traces and tests.
  bool IsRegistered() const;
  bool IsPlayerInside() const { return playerInside; }
  bool IsRewardRequestRunning() const { return rewardRequestRunning; }
  bool IsCollected() const { return collected; }
  LootBagUI* UI() const { return _lootBagUI; }
  engine::Button* RewardedVideoButton() const { return _rewardedVideoButton; }

  // A bag whose ad has paid (its reward then flies to the character).
  static inline engine::Event<LootBag&> OnAnyBagOpened;

 private:
  void OnReward();

  IGameAdsManager* _gameAdsManager = nullptr;
  IHapticManager* _hapticManager = nullptr;
  CurrencyManager* _currencyManager = nullptr;
  MappedObject* _mappedObject = nullptr;
  LootBagUI* _lootBagUI = nullptr;
  ResourceAnimation* _resourceAnimation = nullptr;
  engine::Ref<Tile> _parentTile;
  engine::Button* _rewardedVideoButton = nullptr;
  engine::EventToken clickToken = 0;
  engine::EventToken tileToken = 0;
  bool playerInside = false;
  bool rewardRequestRunning = false;
  bool collected = false;
};

}  // namespace pellora
