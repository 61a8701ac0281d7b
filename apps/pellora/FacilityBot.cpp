/*
 * Decides which facility errand the bot should run next and carries it out once the bot has
 * arrived. Rebuild collects the map's facilities; Choose picks an errand by fixed priority or
 * names a currency to gather, and MakeFor plans a conversion when a zone lacks a currency. Both
 * hand back an errand with a tile and a point to walk to, and Act is then called repeatedly there
 * until it returns true. The list of tried loot bags is the one memory kept between errands, and
 * it lasts until the next Rebuild.
 */
#include "FacilityBot.h"

#include "BotTime.h"

#include <algorithm>
#include <cmath>

#include "AutoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/facilities/LootBag.h"
#include "game/facilities/LootBagUI.h"
#include "game/facilities/MagicLootBag.h"
#include "game/facilities/MagicLootBagUI.h"
#include "game/facilities/PickableObject.h"
#include "game/facilities/PickableObjectSlot.h"
#include "game/facilities/ResourceConverter.h"
#include "game/facilities/ResourceConverterButtonUI.h"
#include "game/facilities/ToolUpgradeButtonUI.h"
#include "game/facilities/ToolUpgradeFacility.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/player/ToolSO.h"
#include "game/resources/Resource.h"
#include "game/save/CurrencyObjective.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/UnlockZone.h"
#include "game/world/Map.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

// Standing this long at an errand's place without it coming to anything, the bot gives it up.
constexpr double kGiveUpAfter = 2.5;
// Limits how many converters may feed one another. It also ends the search when converters form a
// loop, such as A made from B and B made from A.
constexpr int kMaxChain = 3;
constexpr double kBagsAfterSeconds = 300.0;

template <class T>
void Collect(Map& map, std::vector<engine::Ref<T>>& out) {
  out.clear();
  for (T* found : map.gameObject().GetComponentsInChildren<T>(true)) out.emplace_back(found);
}

// Null when the component has no tile above it, so callers test the result, or have already done
// so through a reachability check.
Tile* TileOf(const engine::Component& component) {
  return component.gameObject().GetComponentInParent<Tile>();
}

// A cost without a currency counts as not held.
bool Holds(const CurrencyAmount& cost) {
  return cost.Currency() != nullptr && cost.Currency()->Value() >= static_cast<float>(cost.Amount());
}

}  // namespace

void FacilityBot::Rebuild(Map& map) {
  Collect(map, converters);
  Collect(map, workshops);
  Collect(map, bags);
  Collect(map, magicBags);
  Collect(map, slots);
  bagsTried.clear();
}

// Compares against the pending level, not the one in hand, so an upgrade already on its way is not
// asked for twice. With pending level 1, a level 2 resource on an open tile makes an upgrade
// wanted and a level 1 resource does not. The bound on pending matters to Choose too, which uses
// that level as an index into the upgrades.
bool FacilityBot::UpgradeWanted(AutoPlayer& bot) const {
  Player* player = Player::Instance();
  ToolHolder* holder = player != nullptr ? player->GetToolHolder() : nullptr;
  if (holder == nullptr || holder->Tool() == nullptr) return false;
  const int pending = holder->PendingLevel();
  if (pending >= static_cast<int>(holder->Tool()->upgrades.size())) return false;
  // A better tool is wanted once something on an open tile needs it, as a player sees it.
  return bot.HighestLevelOnOpenTiles() > pending;
}

bool FacilityBot::Choose(AutoPlayer& bot, const glm::vec3& /*from*/, Errand& errand,
                         const CurrencySOImpl*& harvest) {
  // Both outputs are cleared first, so the caller can tell three results apart: true with an
  // errand, false with a currency to gather, and false with neither. The order of the blocks below
  // is the order of priority.
  errand = Errand{};
  harvest = nullptr;
  auto reachable = [&bot](const engine::Component& c) {
    const Tile* tile = TileOf(c);
    return tile != nullptr && tile->IsUnlocked() && bot.IsReachable(tile);
  };

  // A crate on the character goes to the nearest plinth that takes it.
  for (const engine::Ref<PickableObjectSlot>& ref : slots) {
    PickableObjectSlot* slot = ref.Get();
    // The slot's pickableObject names the crate it takes even while the slot is empty, so a plinth
    // can be matched before anything stands on it.
    if (slot == nullptr || !slot->enableDrop || !slot->IsEmpty() || slot->pickableObject == nullptr) continue;
    if (!slot->pickableObject->Picked() || !reachable(*slot) || slot->Area() == nullptr ||
        !slot->Area()->IsActive())
      continue;
    errand = {Kind::Deliver, TileOf(*slot), slot->Area()->transform().position(), {}, 0};
    return true;
  }
  // The magic bag for its best free offer.
  for (const engine::Ref<MagicLootBag>& ref : magicBags) {
    MagicLootBag* bag = ref.Get();
    if (bag == nullptr || bag->IsCollected() || bag->Area() == nullptr || !bag->Area()->IsActive() ||
        !reachable(*bag))
      continue;
    errand = {Kind::MagicLootBag, TileOf(*bag), bag->Area()->transform().position(), {}, 0};
    return true;
  }
  // A crate in its first slot, when a plinth for it is in reach.
  for (const engine::Ref<PickableObjectSlot>& ref : slots) {
    PickableObjectSlot* origin = ref.Get();
    if (origin == nullptr || !origin->enablePick || origin->IsEmpty() || origin->pickableObject == nullptr)
      continue;
    if (origin->pickableObject->Picked() || !reachable(*origin) || origin->Area() == nullptr ||
        !origin->Area()->IsActive())
      continue;
    // Without a free, reachable plinth for the same object, the bot would pick up a crate it could
    // not put down.
    const bool destination =
        std::any_of(slots.begin(), slots.end(), [&](const engine::Ref<PickableObjectSlot>& other) {
          const PickableObjectSlot* to = other.Get();
          return to != nullptr && to != origin && to->enableDrop && to->IsEmpty() &&
                 to->pickableObject == origin->pickableObject && reachable(*to);
        });
    if (!destination) continue;
    errand = {Kind::Pick, TileOf(*origin), origin->Area()->transform().position(), {}, 0};
    return true;
  }
  // The workshop, while something on the map wants a better tool; then a plain bag, when an ad is ready
  // to pay it (an ad is a minute of the player's time: the tool comes first).
  if (!UpgradeWanted(bot)) {
    // Not in the first minutes of play either, which a new player spends finding their way.
    if (engine::Time::TimeSinceStart() < kBagsAfterSeconds) return false;
    for (const engine::Ref<LootBag>& ref : bags) {
      LootBag* bag = ref.Get();
      if (bag == nullptr || bag->IsCollected() || !bag->IsRegistered() || !reachable(*bag)) continue;
      if (bag->UI() == nullptr || !bag->UI()->IsAvailable()) continue;
      const bool tried =
          std::any_of(bagsTried.begin(), bagsTried.end(), [bag](const auto& t) { return t.Get() == bag; });
      if (tried) continue;
      errand = {Kind::LootBag, TileOf(*bag), bag->transform().position(), {}, 0};
      return true;
    }
    // With no upgrade wanted, the workshops below are never considered.
    return false;
  }
  for (const engine::Ref<ToolUpgradeFacility>& ref : workshops) {
    ToolUpgradeFacility* workshop = ref.Get();
    if (workshop == nullptr || workshop->Area() == nullptr || !workshop->Area()->IsActive() ||
        !reachable(*workshop))
      continue;
    ToolHolder* holder = workshop->Holder();
    if (holder == nullptr) continue;
    const ToolSO::Upgrade& next = holder->Tool()->upgrades[static_cast<std::size_t>(holder->PendingLevel())];
    // The first missing cost that has a resource to gather becomes the harvest, and the walk to
    // the workshop waits. For a price of 10 A and 5 B with 4 A and 5 B held, that is A. A missing
    // cost with nothing to gather is passed over so that a later one can still be worked on.
    for (const CurrencyAmount& cost : next.Cost()) {
      if (Holds(cost)) continue;
      // Gather the price first, or make it.
      const CurrencySOImpl* need = cost.Currency();
      if (bot.ChooseResource(*need, bot.Pivot()) == nullptr) continue;
      harvest = need;
      return false;
    }
    // Reached with a cost unpaid only when none of the missing ones can be gathered, and then the
    // trip would be useless.
    if (!std::all_of(next.Cost().begin(), next.Cost().end(), Holds)) return false;
    errand = {Kind::Upgrade, TileOf(*workshop), workshop->Area()->transform().position(), {}, 0};
    return true;
  }
  return false;
}

// Returns the first converter in list order that makes the currency, not the nearest. Currencies
// are matched by address.
const ResourceConverter* FacilityBot::SourceOf(AutoPlayer& bot, const CurrencySOImpl& currency) const {
  for (const engine::Ref<ResourceConverter>& ref : converters) {
    const ResourceConverter* converter = ref.Get();
    if (converter == nullptr || !converter->IsValid() ||
        converter->conversion.Output().Currency() != &currency)
      continue;
    const Tile* tile = TileOf(*converter);
    if (converter->Area() == nullptr || !converter->Area()->IsActive() || tile == nullptr ||
        !bot.IsReachable(tile))
      continue;
    return converter;
  }
  return nullptr;
}

// Follows the chain backwards from the wanted currency until some input can be gathered. Called
// with depth 0 it looks at up to three converters, at depths 0, 1 and 2. It only asks whether a
// way exists; amounts are left to MakeFor.
bool FacilityBot::CanMake(AutoPlayer& bot, const CurrencySOImpl& currency, int depth) {
  if (depth >= kMaxChain) return false;
  const ResourceConverter* converter = SourceOf(bot, currency);
  if (converter == nullptr) return false;
  const CurrencySOImpl& input = *converter->conversion.Input().Currency();
  return bot.ChooseResource(input, bot.Pivot()) != nullptr || CanMake(bot, input, depth + 1);
}

// True means the errand is ready to walk to. On false, lacking carries the answer: null means go
// and pay, a different currency means gather that one first, and an unchanged one means no way was
// found.
bool FacilityBot::MakeFor(AutoPlayer& bot, const UnlockZone& zone, const CurrencySOImpl*& lacking,
                          Errand& errand) {
  errand = Errand{};
  float needed = 0;
  for (const CurrencyObjective& objective : zone.CurrencyObjectives()) {
    if (objective.currency == lacking) needed = std::max(0.0f, objective.amount - objective.currentAmount);
  }
  const CurrencySOImpl* currency = lacking;
  for (int depth = 0; depth < kMaxChain && currency != nullptr; ++depth) {
    // SourceOf hands out a const pointer, but the errand needs a mutable one because Act presses
    // the converter's button.
    ResourceConverter* converter = const_cast<ResourceConverter*>(SourceOf(bot, *currency));
    if (converter == nullptr) return false;
    float shortfall = needed - currency->Value();
    // What the producer still makes counts as on its way.
    shortfall -= static_cast<float>(converter->PendingConversionAmount());
    if (shortfall <= 0) {
      // Enough is held or coming: go and pay; the zone takes the rest as it arrives.
      lacking = nullptr;
      return false;
    }
    const CurrencyConversion& batch = converter->conversion;
    // Rounds up to whole batches. With 20 needed, 5 held and 4 pending, 11 are short; at 2 per
    // batch that takes 6 batches, and at 3 input each the converter needs 18.
    const int batches = static_cast<int>(std::ceil(shortfall / static_cast<float>(batch.Output().Amount())));
    const float input = static_cast<float>(batches * batch.Input().Amount());
    const CurrencySOImpl* inputCurrency = batch.Input().Currency();
    // The input for all batches must be in hand before the bot walks over, since Act presses for
    // them in one go.
    if (inputCurrency->Value() >= input) {
      errand = {Kind::Convert, TileOf(*converter), converter->Area()->transform().position(), converter,
                batches};
      return true;
    }
    // Gather the input first (or make it in turn).
    if (bot.ChooseResource(*inputCurrency, bot.Pivot()) != nullptr) {
      lacking = inputCurrency;
      return false;
    }
    // The input becomes the next thing to make. Its full amount is passed on, not the gap, because
    // the next pass subtracts what is held: 18 needed with 7 held leaves 11 before pending output.
    currency = inputCurrency;
    needed = input;
  }
  return false;
}

// Returns true when the errand is over, whether it succeeded or was given up, and false while the
// bot should stay. Arriving at 10.0, the bot still waits at 12.5 and gives up just after.
bool FacilityBot::Act(Errand& errand, double now, double arrivedAt) {
  const bool late = now - arrivedAt > kGiveUpAfter;
  switch (errand.kind) {
    case Kind::Convert: {
      ResourceConverter* converter = errand.converter.Get();
      if (converter == nullptr) return true;
      // Reaching the point is not enough: presses wait until the converter itself reports the
      // player inside.
      if (!converter->IsPlayerInside()) return late;
      // One batch per press of the single button.
      for (int i = 0; i < errand.batches; ++i) {
        if (converter->singleConversionButtonUI == nullptr ||
            converter->singleConversionButtonUI->button == nullptr)
          break;
        const BotTime::GameWork press;
        converter->singleConversionButtonUI->button->Press();
      }
      return true;
    }
    case Kind::Upgrade: {
      // The errand holds no reference to its workshop, so it is found again as the one the player
      // is standing in.
      for (const engine::Ref<ToolUpgradeFacility>& ref : workshops) {
        ToolUpgradeFacility* workshop = ref.Get();
        if (workshop == nullptr || !workshop->IsPlayerInside()) continue;
        if (workshop->upgradeButtonUI != nullptr && workshop->upgradeButtonUI->button != nullptr) {
          const BotTime::GameWork press;
          workshop->upgradeButtonUI->button->Press();
        }
        return true;
      }
      return late;
    }
    case Kind::LootBag: {
      for (const engine::Ref<LootBag>& ref : bags) {
        LootBag* bag = ref.Get();
        if (bag == nullptr || !bag->IsPlayerInside()) continue;
        // Marked before the press and even when there is no button, so Choose doesn't send the bot
        // back to this bag.
        bagsTried.emplace_back(bag);
        if (bag->RewardedVideoButton() != nullptr) {
          const BotTime::GameWork press;
          bag->RewardedVideoButton()->Press();
        }
        return true;
      }
      // The bag was never entered, so it is recognised by its position, within 0.1 of the errand's
      // point. Without marking it, Choose could pick the same bag again straight away.
      if (late) {
        for (const engine::Ref<LootBag>& ref : bags) {
          if (LootBag* bag = ref.Get();
              bag != nullptr && glm::distance(bag->transform().position(), errand.point) < 0.1f)
            bagsTried.emplace_back(bag);
        }
      }
      return late;
    }
    case Kind::MagicLootBag: {
      for (const engine::Ref<MagicLootBag>& ref : magicBags) {
        MagicLootBag* bag = ref.Get();
        if (bag == nullptr || bag->IsCollected() || bag->magicLootBagUI == nullptr ||
            !bag->magicLootBagUI->IsOpen())
          continue;
        // The largest offer, for free.
        std::size_t best = 0;
        // On a tie the earlier offer stays: 5, 20, 20 gives index 1. The same index then selects
        // the button, hence the check against the number of items below.
        for (std::size_t i = 1; i < bag->Offers().size(); ++i) {
          if (bag->Offers()[i].Amount() > bag->Offers()[best].Amount()) best = i;
        }
        if (best < bag->magicLootBagUI->items.size() &&
            bag->magicLootBagUI->items[best].buttonTake != nullptr) {
          const BotTime::GameWork press;
          bag->magicLootBagUI->items[best].buttonTake->Press();
        }
        return true;
      }
      return late;
    }
    case Kind::Pick:
    case Kind::Deliver: {
      for (const engine::Ref<PickableObjectSlot>& ref : slots) {
        const PickableObjectSlot* slot = ref.Get();
        if (slot == nullptr || slot->Area() == nullptr) continue;
        // Nothing is pressed for a crate. The slot at the errand's point is watched until its
        // state changes: emptied ends a pick, filled ends a delivery.
        if (glm::distance(slot->Area()->transform().position(), errand.point) > 0.1f) continue;
        if (errand.kind == Kind::Pick && slot->IsEmpty()) return true;
        if (errand.kind == Kind::Deliver && !slot->IsEmpty()) return true;
      }
      return late;
    }
    case Kind::None:
      return true;
  }
  return true;
}

}  // namespace pellora::app
