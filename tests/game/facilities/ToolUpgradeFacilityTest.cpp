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

// The tool's upgrades: level 2 for wood 60 and stone 20 in 2 s, level 3 for wood 100 in 3 s.
struct WorkshopFixture : FacilitiesFixture {
  WorkshopFixture()
      : FacilitiesFixture(WorkshopTemplate(), R"({"name": "Workshop", "prefab": "Workshop"})") {}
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

TEST(ToolUpgradeFacility, AToolWithoutUpgradesLeavesTheWorkshopOff) {
  WorkshopFixture w;
  w.tool->upgrades.clear();
  w.Load();
  EXPECT_FALSE(w.Workshop().Area()->IsActive());
  w.Workshop().Area()->OnEnter();
  EXPECT_FALSE(w.Workshop().IsPlayerInside());
}
