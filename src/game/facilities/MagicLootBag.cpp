/*
 * Turns the events of the area and the panel into a single payout. Entering the area fills
 * currencyAmountsValid and shows it on the panel; the panel answers with an index into that list,
 * or with take-all. Both answers go through Collect(), whose flag refuses later ones, then
 * announce the bag as opened and pay when the icon flight lands, or at once without an animation.
 * The bag object is switched off only after that.
 */
#include "game/facilities/MagicLootBag.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/facilities/MagicLootBagUI.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/MapManager.h"
#include "game/world/Random.h"
#include "game/world/Tile.h"

namespace pellora {

// The currency manager is required, because both payouts use it unchecked; the map manager may be
// missing, and OnEnter() then falls back to the authored offers.
void MagicLootBag::Inject(const engine::di::Container& container) {
  _currencyManager = &container.Resolve<CurrencyManager>();
  _mapManager = container.TryResolve<MapManager>();
}

// Integer division drops the remainder: 1250 with steps of 100 gives 12 * 100 = 1200. A result of
// 0 or less is lifted to one step, so 40 gives 100. The early return also keeps the division away
// from a `roundTo` of 0.
std::int32_t MagicLootBag::RoundToMultiple(std::int32_t value, std::int32_t roundTo) {
  if (roundTo <= 0) return value;
  const std::int32_t rounded = roundTo * (value / roundTo);
  return rounded <= 0 ? roundTo : rounded;
}

void MagicLootBag::Awake() {
  if (magicLootBagUI != nullptr) {
    takeToken = magicLootBagUI->OnTake.Add([this](int index) { OnTake(index); });
    takeAllToken = magicLootBagUI->OnTakeAll.Add([this] { OnTakeAll(); });
  }
  if (interactableArea != nullptr) {
    enteredToken = interactableArea->OnAreaEntered.Add([this] { OnEnter(); });
    exitedToken = interactableArea->OnAreaExited.Add([this] { OnExit(); });
  } else {
    engine::Log::Error("[MagicLootBag] '" + gameObject().name() +
                       "' has no interactable area: no one can open it.");
  }
  _parentTile = gameObject().GetComponentInParent<Tile>();
  if (Tile* tile = _parentTile.Get()) {
    tileToken = tile->OnActivate.Add([this](bool isInitializing) {
      // A tile that activates again must not reopen a bag that was already taken.
      if (interactableArea != nullptr && !collected) interactableArea->Activate(isInitializing);
    });
  }
}

void MagicLootBag::Start() {
  if (magicLootBagUI != nullptr) magicLootBagUI->Hide();
}

void MagicLootBag::OnDestroy() {
  if (magicLootBagUI != nullptr) {
    magicLootBagUI->OnTake.Remove(takeToken);
    magicLootBagUI->OnTakeAll.Remove(takeAllToken);
  }
  if (interactableArea != nullptr) {
    interactableArea->OnAreaEntered.Remove(enteredToken);
    interactableArea->OnAreaExited.Remove(exitedToken);
  }
  if (Tile* tile = _parentTile.Get()) tile->OnActivate.Remove(tileToken);
}

void MagicLootBag::OnEnter() {
  if (collected) return;
  currencyAmountsValid.clear();
  std::vector<CurrencyAmount> proposals;
  if (_mapManager != nullptr) proposals = _mapManager->GetMagicalLootbagCurrency();
  // Too few proposals are not topped up: with two of them, both are dropped and the authored list
  // is used whole, without rounding.
  if (static_cast<int>(proposals.size()) < OfferCount) {
    currencyAmountsValid = currencyAmounts;
  } else {
    for (int i = 0; i < OfferCount; ++i) {
      const int drawn = Random::Range(0, static_cast<int>(proposals.size()));
      CurrencyAmount offer = proposals[static_cast<std::size_t>(drawn)];
      // Removing the drawn entry keeps it from being drawn twice; `proposals` is a local copy, so
      // the map manager's list is untouched.
      proposals.erase(proposals.begin() + drawn);
      engine::Log::Info("[MagicLootBag] " +
                        (offer.Currency() != nullptr ? offer.Currency()->currencyName : "?") + " => " +
                        std::to_string(offer.Amount()));
      offer.OvverideCurrencyAmount(RoundToMultiple(offer.Amount(), 100));
      currencyAmountsValid.push_back(offer);
    }
  }
  if (magicLootBagUI != nullptr) {
    magicLootBagUI->Configure(currencyAmountsValid);
    magicLootBagUI->Show();
  }
}

void MagicLootBag::OnExit() {
  if (magicLootBagUI != nullptr) magicLootBagUI->Hide();
}

void MagicLootBag::Collect() {
  // Set before the event and the flight, so a second press while the icons are in the air pays
  // nothing.
  collected = true;
  if (interactableArea != nullptr) interactableArea->Deactivate();
  if (animator != nullptr) animator->SetTrigger("Depop");
}

void MagicLootBag::OnTake(int index) {
  if (collected || index < 0 || index >= static_cast<int>(currencyAmountsValid.size())) return;
  const CurrencyAmount offer = currencyAmountsValid[static_cast<std::size_t>(index)];
  if (offer.Currency() == nullptr) return;
  Collect();
  OnAnyBagOpened.Invoke(*this, false);
  engine::Ref<MagicLootBag> self(this);
  auto landed = [self, offer] {
    MagicLootBag* bag = self.Get();
    if (bag == nullptr) return;
    bag->_currencyManager->GainCurrency(*offer.Currency(), static_cast<float>(offer.Amount()),
                                        EEARNTYPE::NONE);
    bag->gameObject().SetActive(false);
  };
  if (resourceAnimationRewarded != nullptr) {
    // The cap is on the icons alone: an offer of 1200 flies 30 icons and still pays 1200.
    resourceAnimationRewarded->PopParticles(offer.Currency(), std::min(offer.Amount(), MaxFlightIcons),
                                            FlightSeconds, ResourceAnimation::CharacterPivot(), landed);
  } else {
    landed();
  }
}

void MagicLootBag::OnTakeAll() {
  if (collected) return;
  Collect();
  OnAnyBagOpened.Invoke(*this, true);
  engine::Ref<MagicLootBag> self(this);
  std::vector<CurrencyAmount> offers;
  for (const CurrencyAmount& offer : currencyAmountsValid) {
    if (offer.Currency() != nullptr) offers.push_back(offer);
  }
  // Landings still to come, shared by the callbacks. The full number must be set before the loop:
  // without an animation landed() runs inside it, and counting 3, 2, 1, 0 switches the bag off
  // after the third payout, not the first.
  auto remaining = std::make_shared<int>(static_cast<int>(offers.size()));
  auto done = [self, remaining] {
    if (--*remaining > 0) return;
    if (MagicLootBag* bag = self.Get()) bag->gameObject().SetActive(false);
  };
  // With nothing to pay there is no landing to wait for: the count of 1 falls to 0 in this one
  // done() and the bag goes at once.
  if (offers.empty()) {
    *remaining = 1;
    done();
    return;
  }
  for (const CurrencyAmount& offer : offers) {
    auto landed = [self, offer, done] {
      if (MagicLootBag* bag = self.Get())
        bag->_currencyManager->GainCurrency(*offer.Currency(), static_cast<float>(offer.Amount()),
                                            EEARNTYPE::NONE);
      done();
    };
    if (resourceAnimationRewarded != nullptr) {
      resourceAnimationRewarded->PopParticles(offer.Currency(), std::min(offer.Amount(), MaxFlightIcons),
                                              FlightSeconds, ResourceAnimation::CharacterPivot(), landed);
    } else {
      landed();
    }
  }
}

}  // namespace pellora
