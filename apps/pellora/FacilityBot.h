// The bot's use of the facilities, beside its harvesting and paying (AutoPlayer): it carries a quest's
// crate to its plinth, opens loot bags (the magic one for a free offer, or all of it when an ad is ready;
// a plain one when an ad is ready), upgrades the tool at the workshop while something on the map needs a
// better tool, and, when a zone asks for a currency no resource yields, makes it at a converter from one
// it harvests (or makes in turn). Each of these is an errand: a place to walk to and what to press there,
// through the world-space buttons as a player would.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace pellora {
class CurrencySOImpl;
class LootBag;
class MagicLootBag;
class Map;
class PickableObjectSlot;
class ResourceConverter;
class Tile;
class ToolUpgradeFacility;
class UnlockZone;
}  // namespace pellora

namespace pellora::app {

class AutoPlayer;

class FacilityBot {
 public:
  enum class Kind { None, Convert, Upgrade, LootBag, MagicLootBag, Pick, Deliver };

  struct Errand {
    Kind kind = Kind::None;
    Tile* tile = nullptr;
    glm::vec3 point{0};
    engine::Ref<ResourceConverter> converter;
    int batches = 0;
  };

  // The facilities of a newly loaded map.
  void Rebuild(Map& map);

  // An errand of its own worth doing now (a crate, a bag, the workshop), or false. When the workshop's
  // price is not held yet, `harvest` is set to a currency to gather for it instead.
  bool Choose(AutoPlayer& bot, const glm::vec3& from, Errand& errand, const CurrencySOImpl*& harvest);
  // `zone` lacks `lacking`, which no resource in reach yields: a conversion errand when the input is
  // held, otherwise `lacking` becomes the currency to gather for it. False when no converter in reach
  // makes it.
  bool MakeFor(AutoPlayer& bot, const UnlockZone& zone, const CurrencySOImpl*& lacking, Errand& errand);
  // Whether a converter in reach makes `currency` from something harvested (or made) in reach.
  bool CanMake(AutoPlayer& bot, const CurrencySOImpl& currency, int depth = 0);
  // Standing at the errand's point: presses what it came for. True when the errand is over.
  bool Act(Errand& errand, double now, double arrivedAt);

 private:
  const ResourceConverter* SourceOf(AutoPlayer& bot, const CurrencySOImpl& currency) const;
  bool UpgradeWanted(AutoPlayer& bot) const;

  std::vector<engine::Ref<ResourceConverter>> converters;
  std::vector<engine::Ref<ToolUpgradeFacility>> workshops;
  std::vector<engine::Ref<LootBag>> bags;
  std::vector<engine::Ref<LootBag>> bagsTried;
  std::vector<engine::Ref<MagicLootBag>> magicBags;
  std::vector<engine::Ref<PickableObjectSlot>> slots;
};

}  // namespace pellora::app
