// A magic loot bag: walking up to it opens a panel of three offers drawn from what the open zones of the
// world ask for (rounded down to hundreds), or the authored offers when the world proposes fewer than
// three. One offer is free to take; a rewarded ad gives all three. Either way the bag then goes, for as
// long as the world stays loaded (nothing is saved). It pays once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "game/save/CurrencyAmount.h"

namespace engine {
class Animator;
}

namespace pellora {

class CurrencyManager;
class InteractableArea;
class MagicLootBagUI;
class MapManager;
class ResourceAnimation;
class Tile;

class MagicLootBag : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr int OfferCount = 3;
  static constexpr int MaxFlightIcons = 30;
  static constexpr float FlightSeconds = 1.25f;

  // Authored.
  std::vector<CurrencyAmount> currencyAmounts;
  engine::Animator* animator = nullptr;
  MagicLootBagUI* magicLootBagUI = nullptr;
  InteractableArea* interactableArea = nullptr;
  ResourceAnimation* resourceAnimationRewarded = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnEnter();
  void OnExit();
  void OnTake(int index);
  void OnTakeAll();

  // `roundTo` × (value / roundTo), or `roundTo` itself when that is 0 or less.
  static std::int32_t RoundToMultiple(std::int32_t value, std::int32_t roundTo);

  const std::vector<CurrencyAmount>& Offers() const { return currencyAmountsValid; }
  bool IsCollected() const { return collected; }
  InteractableArea* Area() const { return interactableArea; }

  // A bag taken in play: one offer, or all of them (`all`).
  static inline engine::Event<MagicLootBag&, bool> OnAnyBagOpened;

 private:
  void Collect();

  CurrencyManager* _currencyManager = nullptr;
  MapManager* _mapManager = nullptr;
  engine::Ref<Tile> _parentTile;
  std::vector<CurrencyAmount> currencyAmountsValid;
  bool collected = false;

  engine::EventToken takeToken = 0;
  engine::EventToken takeAllToken = 0;
  engine::EventToken enteredToken = 0;
  engine::EventToken exitedToken = 0;
  engine::EventToken tileToken = 0;
};

}  // namespace pellora
