/*
 * Listens to the facilities' shared events for as long as the recorder lives. The constructor adds
 * one handler to each event and keeps its token, and the destructor takes them all off again.
 * Apart from the handler for a paid upgrade, which only traces, a handler first raises its counter
 * and then, when tracing is on, builds a JSON object and hands it to the writer as text with the
 * kind of the line.
 */
#include "FacilityRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/facilities/LootBag.h"
#include "game/facilities/MagicLootBag.h"
#include "game/facilities/PickableObjectSlot.h"
#include "game/facilities/ResourceConverter.h"
#include "game/facilities/ToolUpgradeFacility.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

// Looks up through the parents for the tile; a facility outside any tile gives an empty string, so
// the "tile" field is still written.
std::string Where(const engine::Component& component) {
  const Tile* tile = component.gameObject().GetComponentInParent<Tile>();
  return tile != nullptr ? tile->gameObject().name() : std::string();
}

std::string NameOf(const CurrencySOImpl* currency) {
  return currency != nullptr ? currency->CurrencyName() : "";
}

}  // namespace

FacilityRecorder::FacilityRecorder(Writer writer, std::function<bool()> tracing)
    : write_(std::move(writer)), tracing_(std::move(tracing)) {
  conversionToken_ =
      ResourceConverter::OnAnyConversion.Add([this](ResourceConverter& c, const CurrencyConversion& batch) {
        // Counted before the tracing test, so the totals hold in a run that writes no trace.
        ++conversions_;
        if (!Tracing()) return;
        write_("conversion", Json{{"converter", c.gameObject().name()},
                                  {"tile", Where(c)},
                                  {"input", NameOf(batch.Input().Currency())},
                                  {"inputAmount", batch.Input().Amount()},
                                  {"output", NameOf(batch.Output().Currency())},
                                  {"outputAmount", batch.Output().Amount()}}
                                 .dump());
      });
  // Payment and completion are separate events: an upgrade paid for but not finished shows in the
  // trace and leaves upgradesCompleted_ as it was.
  upgradePaidToken_ = ToolUpgradeFacility::OnAnyUpgradePaid.Add([this](ToolUpgradeFacility& f, int level) {
    if (!Tracing()) return;
    write_("toolUpgradePaid",
           Json{{"workshop", f.gameObject().name()}, {"tile", Where(f)}, {"level", level}}.dump());
  });
  upgradeDoneToken_ =
      ToolUpgradeFacility::OnAnyUpgradeCompleted.Add([this](ToolUpgradeFacility& f, int level) {
        ++upgradesCompleted_;
        if (!Tracing()) return;
        write_("toolUpgraded",
               Json{{"workshop", f.gameObject().name()}, {"tile", Where(f)}, {"level", level}}.dump());
      });
  bagToken_ = LootBag::OnAnyBagOpened.Add([this](LootBag& bag) {
    ++bagsOpened_;
    if (!Tracing()) return;
    write_("bagOpened", Json{{"bag", bag.gameObject().name()},
                             {"tile", Where(bag)},
                             {"currency", NameOf(bag.m_LootBagData.m_Currency)},
                             {"amount", bag.m_LootBagData.m_AmountReward}}
                            .dump());
  });
  // Shares the counter and the "bagOpened" kind with the plain bags; a reader tells the two apart
  // by the "all" field, which stands here in place of currency and amount.
  magicBagToken_ = MagicLootBag::OnAnyBagOpened.Add([this](MagicLootBag& bag, bool all) {
    ++bagsOpened_;
    if (!Tracing()) return;
    write_("bagOpened", Json{{"bag", bag.gameObject().name()}, {"tile", Where(bag)}, {"all", all}}.dump());
  });
  deliveredToken_ = PickableObjectSlot::OnAnyObjectDropped.Add([this](PickableObjectSlot& slot) {
    ++objectsDelivered_;
    if (!Tracing()) return;
    write_("objectDelivered", Json{{"slot", slot.gameObject().name()}, {"tile", Where(slot)}}.dump());
  });
}

// The handlers hold `this` and the events are static, so a handler left behind would be called on
// a destroyed recorder.
FacilityRecorder::~FacilityRecorder() {
  ResourceConverter::OnAnyConversion.Remove(conversionToken_);
  ToolUpgradeFacility::OnAnyUpgradePaid.Remove(upgradePaidToken_);
  ToolUpgradeFacility::OnAnyUpgradeCompleted.Remove(upgradeDoneToken_);
  LootBag::OnAnyBagOpened.Remove(bagToken_);
  MagicLootBag::OnAnyBagOpened.Remove(magicBagToken_);
  PickableObjectSlot::OnAnyObjectDropped.Remove(deliveredToken_);
}

}  // namespace pellora::app
