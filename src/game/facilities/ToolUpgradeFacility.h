// The workshop where the player pays to raise the tool's level. Standing in its interactable area shows
// the upgrade button (the next level, the tool, the price) and, while some cost is short, a rewarded ad
// for the missing resource, among those the world it stands in grows or makes (a meadow's workshop never
// hands out the ice of a later world). Paying raises the tool's pending level at once; the upgrade then takes its
// duration, shown by the gauge, and completes by raising the tool's level. Upgrades queue: one paid while
// another runs starts when that one is done. After the last level the workshop shows its maxed sign and
// no longer reacts to the player. It keeps no state of its own: the tool's save holds both levels, and a
// pending level found at start counts as done.
//
// A workshop without a tool, or a tool without upgrades, logs an error and stays off; an upgrade whose
// duration is not above 0 completes at the next frame.
#pragma once

#include <unordered_set>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/player/ToolSO.h"

namespace engine {
class ObjectTemplate;
}

namespace pellora {

class CurrencyManager;
class CurrencySOImpl;
class IGameAdsManager;
class IHapticManager;
class InteractableArea;
class Player;
class RewardedButtonUI;
class Tile;
class ToolHolder;
class ToolUpgradeButtonUI;
class ToolUpgradeFacilityVisual;
class ToolUpgradeProgressUI;

class ToolUpgradeFacility : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr int IsUpgradingParameterId = engine::Animator::StringToHash("IsUpgrading");
  static constexpr int MaxFlightIcons = 30;
  static constexpr float FlightSeconds = 1.0f;

  // Authored.
  InteractableArea* interactableArea = nullptr;
  ToolUpgradeButtonUI* upgradeButtonUI = nullptr;
  RewardedButtonUI* rewardedButtonUI = nullptr;
  ToolUpgradeProgressUI* upgradeProgressUI = nullptr;
  ToolUpgradeFacilityVisual* upgradeFacilityVisual = nullptr;
  const engine::ObjectTemplate* m_LabelRewardResource = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The upgrade button was pressed with the upgrade it shows.
  void Upgrade(const ToolSO::Upgrade& upgrade);
  // The ad button was pressed with the reward it offers.
  void Reward(const CurrencyAmount& reward);
  void OnEnter();
  void OnExit();
  void OnTileActivation(bool isInitializing);
  void RefreshUI();

  // Read-only views for the bot, the traces and tests.
  bool IsUpgrading() const { return upgradeSequence.IsRunning(); }
  bool IsPlayerInside() const { return playerInside; }
  bool IsRewardRequestRunning() const { return rewardRequestRunning; }
  InteractableArea* Area() const { return interactableArea; }
  Tile* ParentTile() const { return _parentTile.Get(); }
  ToolHolder* Holder() const;

  // Every upgrade paid in play, and every one completed, with the level it leads to (counted from 0).
  static inline engine::Event<ToolUpgradeFacility&, int> OnAnyUpgradePaid;
  static inline engine::Event<ToolUpgradeFacility&, int> OnAnyUpgradeCompleted;

 private:
  static engine::Sequence UpgradeSequence(ToolUpgradeFacility* self);

  bool EnsurePlayer();
  void ConfigureReward(const ToolSO::Upgrade& upgrade);
  // Whether the world this workshop stands in yields `currency` (its resources, its converters' output).
  bool WorldYields(const CurrencySOImpl* currency);
  void StartUpgrade();
  void OnRewardedAvailable(bool available);

  IGameAdsManager* _gameAdsManager = nullptr;
  IHapticManager* _hapticManager = nullptr;
  CurrencyManager* _currencyManager = nullptr;

  engine::Ref<Tile> _parentTile;
  engine::Ref<Player> _player;
  engine::Ref<ToolHolder> _toolHolder;
  engine::SequenceHandle upgradeSequence;
  bool playerInside = false;
  bool rewardRequestRunning = false;
  bool reportedInvalid = false;
  // What the world's resources and converters yield, read from the map once; none outside a map.
  std::unordered_set<const CurrencySOImpl*> worldCurrencies;
  bool worldCurrenciesRead = false;
  bool outsideWorld = false;

  engine::EventToken upgradeClickToken = 0;
  engine::EventToken rewardClickToken = 0;
  engine::EventToken rewardedAvailableToken = 0;
  engine::EventToken enteredToken = 0;
  engine::EventToken exitedToken = 0;
  engine::EventToken tileToken = 0;
  engine::EventToken levelToken = 0;
  engine::EventToken pendingToken = 0;
  engine::EventToken currencyToken = 0;
};

}  // namespace pellora
