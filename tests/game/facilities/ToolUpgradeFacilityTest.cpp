#include <gtest/gtest.h>

#include "FacilitiesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/facilities/RewardedButtonUI.h"
#include "game/facilities/ToolUpgradeButtonUI.h"
#include "game/facilities/ToolUpgradeFacility.h"
#include "game/facilities/ToolUpgradeProgressUI.h"
#include "game/unlock/InteractableArea.h"

using namespace facilities_test;
using pellora::ToolUpgradeFacility;

namespace {

// A harvestable resource yielding `currency`.
std::string Yielding(const std::string& name, const std::string& currency) {
  return "{\"name\": \"" + name + "\", \"position\": [2, 0, 2], \"components\": [{\"type\": \"Resource\", " +
         "\"m_Currency\": {\"asset\": \"" + currency + "\"}, \"m_HittableLevel\": 0, \"m_TotalValue\": 10, " +
         "\"m_Health\": 2}]}";
}

// The world grows wood and stone on its closed tile.
std::string WoodAndStone() {
  return Yielding("Tree", "Wood") + ", " + Yielding("Rock", "Stone");
}

// The tool's upgrades: level 2 for wood 60 and stone 20 in 2 s, level 3 for wood 100 in 3 s. `east` is
// what the closed tile east of the workshop's holds: what the world grows besides.
struct WorkshopFixture : FacilitiesFixture {
  explicit WorkshopFixture(const std::string& east = WoodAndStone(), const std::string& templates = "")
      : FacilitiesFixture(WorkshopTemplate() + templates, R"({"name": "Workshop", "prefab": "Workshop"})",
                          east) {}
  ToolUpgradeFacility& Workshop() { return *Find<ToolUpgradeFacility>("Workshop"); }
  void PressUpgrade() { Workshop().upgradeButtonUI->button->Press(); }
  void LandPrice() { Flight(Workshop(), "In").LandAll(); }
};

}  // namespace

TEST(ToolUpgradeFacility, ShowsTheNextLevelWithEachCostColouredByWhetherItIsHeld) {
  WorkshopFixture w;
  ASSERT_EQ(w.loadError, "");
  w.Load();
  ToolUpgradeFacility& workshop = w.Workshop();
  ASSERT_TRUE(workshop.Area()->IsActive());
  w.wood->SetCurrency(70);
  w.stone->SetCurrency(5);
  workshop.Area()->OnEnter();

  EXPECT_TRUE(workshop.upgradeButtonUI->IsShown());
  EXPECT_EQ(workshop.upgradeButtonUI->Upgrade(), &w.tool->upgrades[0]);
  EXPECT_EQ(workshop.upgradeButtonUI->priceLabel->text(),
            "<color=#FFFFFF>60<sprite name=Wood_Curved></color>\n<color=#FF0000>20<sprite "
            "name=Stone_Curved></color>\n");
  // Stone is short by 15: the ad offers the whole stone cost.
  EXPECT_TRUE(workshop.rewardedButtonUI->gameObject().activeSelf());
  EXPECT_TRUE(workshop.rewardedButtonUI->IsShown());
  EXPECT_EQ(workshop.rewardedButtonUI->Reward().Currency(), w.stone);
  EXPECT_EQ(workshop.rewardedButtonUI->Reward().Amount(), 20);

  // Wood short by 50 and stone by 20: the larger shortfall wins.
  w.wood->SetCurrency(10);
  w.stone->SetCurrency(0);
  EXPECT_EQ(workshop.rewardedButtonUI->Reward().Currency(), w.wood);
  EXPECT_EQ(workshop.rewardedButtonUI->Reward().Amount(), 60);

  // Everything held: no ad.
  w.wood->SetCurrency(60);
  w.stone->SetCurrency(20);
  EXPECT_FALSE(workshop.rewardedButtonUI->gameObject().activeSelf());

  // Pressing without the full price does nothing.
  w.stone->SetCurrency(19);
  w.PressUpgrade();
  EXPECT_EQ(w.Holder().PendingLevel(), 0);
  EXPECT_FLOAT_EQ(w.wood->Value(), 60);
}

TEST(ToolUpgradeFacility, QueuedUpgradesCompleteOneAfterTheOther) {
  WorkshopFixture w;
  w.Load();
  ToolUpgradeFacility& workshop = w.Workshop();
  w.wood->SetCurrency(160);
  w.stone->SetCurrency(20);
  workshop.Area()->OnEnter();

  w.PressUpgrade();
  EXPECT_EQ(w.Holder().PendingLevel(), 1) << "paid: the pending level rises at once";
  EXPECT_EQ(w.Holder().Level(), 0);
  EXPECT_FLOAT_EQ(w.wood->Value(), 100);
  EXPECT_FLOAT_EQ(w.stone->Value(), 0);
  EXPECT_EQ(workshop.upgradeButtonUI->Upgrade(), &w.tool->upgrades[1]) << "the button offers the next one";
  EXPECT_EQ(w.Flight(workshop, "In").flights.size(), 2u) << "one flight per cost";
  EXPECT_FALSE(workshop.IsUpgrading());
  w.LandPrice();
  EXPECT_TRUE(workshop.IsUpgrading());

  w.runtime.Advance(1.0);
  EXPECT_TRUE(workshop.upgradeProgressUI->IsVisible());
  w.PressUpgrade();  // level 3 while level 2 runs
  w.LandPrice();
  EXPECT_EQ(w.Holder().PendingLevel(), 2);
  EXPECT_FALSE(workshop.upgradeButtonUI->gameObject().activeSelf()) << "nothing left to pay";
  EXPECT_FALSE(workshop.rewardedButtonUI->gameObject().activeSelf());

  w.runtime.Advance(1.1);
  EXPECT_EQ(w.Holder().Level(), 1) << "level 2 after its 2 seconds";
  w.runtime.Advance(2.0);
  EXPECT_EQ(w.Holder().Level(), 1) << "level 3 counts its 3 seconds from there";
  w.runtime.Advance(1.1);
  EXPECT_EQ(w.Holder().Level(), 2);
  w.runtime.Advance(0.1);
  EXPECT_FALSE(workshop.IsUpgrading());

  // Maxed: the sign shows and the workshop ignores the player.
  EXPECT_TRUE(workshop.upgradeProgressUI->IsMaxed());
  EXPECT_FALSE(workshop.Area()->IsActive());
  EXPECT_FALSE(workshop.IsPlayerInside());
  ASSERT_EQ(w.events.events.size(), 2u);
  EXPECT_EQ(w.events.events[0].first, "tool_upgraded");
}

TEST(ToolUpgradeFacility, AnUpgradeRunningAtQuitIsDoneAtTheNextStart) {
  WorkshopFixture w;
  w.Load();
  w.wood->SetCurrency(60);
  w.stone->SetCurrency(20);
  w.Workshop().Area()->OnEnter();
  w.PressUpgrade();
  w.LandPrice();
  w.runtime.Advance(0.5);
  ASSERT_TRUE(w.Workshop().IsUpgrading());

  w.Rebuild();
  w.Load();
  EXPECT_EQ(w.Holder().Level(), 1);
  EXPECT_EQ(w.Holder().PendingLevel(), 1);
  EXPECT_FALSE(w.Workshop().IsUpgrading());
  EXPECT_FALSE(w.Workshop().upgradeProgressUI->IsVisible()) << "no gauge";
  EXPECT_EQ(w.Workshop().upgradeButtonUI->Upgrade(), &w.tool->upgrades[1]);
  w.runtime.Advance(5.0);
  EXPECT_EQ(w.Holder().Level(), 1);
}

TEST(ToolUpgradeFacility, RewardedAdGrantsTheMissingResourceOnlyWhenItPays) {
  WorkshopFixture w;
  w.Load();
  ToolUpgradeFacility& workshop = w.Workshop();
  w.wood->SetCurrency(60);
  workshop.Area()->OnEnter();
  ASSERT_EQ(workshop.rewardedButtonUI->Reward().Currency(), w.stone);

  workshop.rewardedButtonUI->button->Press();
  workshop.rewardedButtonUI->button->Press();
  ASSERT_EQ(w.ads.requests.size(), 1u);
  EXPECT_EQ(w.ads.requests[0].origin, "tool_upgrade");
  w.ads.Answer(false);
  EXPECT_FLOAT_EQ(w.stone->Value(), 0);

  workshop.rewardedButtonUI->button->Press();
  w.ads.Answer(true);
  FacilitiesFixture::Flight(workshop, "Out").LandAll();
  EXPECT_FLOAT_EQ(w.stone->Value(), 20);
  EXPECT_FALSE(workshop.rewardedButtonUI->gameObject().activeSelf()) << "nothing is missing now";
}

TEST(ToolUpgradeFacility, TheAdOffersOnlyWhatTheWorldItStandsInGrowsOrMakes) {
  // The price of level 2 is wood 60 and stone 20; the player holds wood 50 and no stone, so stone is the
  // larger shortfall. A world without stone of its own (a meadow facing a price in a later world's ice)
  // offers the wood instead, or nothing once the wood is held.
  const std::string quarry =
      ConverterTemplate("Quarry", "{\"input\": " + Amount("Wood", 10) + ", \"output\": " + Amount("Stone", 2) +
                                      ", \"delayInSeconds\": 0}");
  struct Case {
    const char* world;
    std::string east;
    std::string templates;
    int wood;
    const char* offered;  // the currency of the ad, or null for no ad
    int amount;
  };
  const Case cases[] = {
      {"grows wood and stone", WoodAndStone(), "", 50, "Stone", 20},
      {"grows only wood", Yielding("Tree", "Wood"), "", 50, "Wood", 60},
      {"grows only wood, which is held", Yielding("Tree", "Wood"), "", 60, nullptr, 0},
      {"makes its stone from wood", Yielding("Tree", "Wood") + R"(, {"name": "Quarry", "prefab": "Quarry"})",
       "," + quarry, 50, "Stone", 20},
      {"grows nothing the price asks for", Yielding("Shell", "Plank"), "", 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world);
    WorkshopFixture w(c.east, c.templates);
    ASSERT_EQ(w.loadError, "");
    w.Load();
    ToolUpgradeFacility& workshop = w.Workshop();
    w.wood->SetCurrency(static_cast<float>(c.wood));
    w.stone->SetCurrency(0);
    workshop.Area()->OnEnter();
    ASSERT_EQ(workshop.rewardedButtonUI->gameObject().activeSelf(), c.offered != nullptr);
    if (c.offered == nullptr) continue;
    EXPECT_EQ(workshop.rewardedButtonUI->Reward().Currency()->name(), c.offered);
    EXPECT_EQ(workshop.rewardedButtonUI->Reward().Amount(), c.amount);
  }
}

TEST(ToolUpgradeFacility, AToolWithoutUpgradesLeavesTheWorkshopOff) {
  WorkshopFixture w;
  w.tool->upgrades.clear();
  w.Load();
  EXPECT_FALSE(w.Workshop().Area()->IsActive());
  w.Workshop().Area()->OnEnter();
  EXPECT_FALSE(w.Workshop().IsPlayerInside());
}
