/*
 * Drives both kinds of loot bag through their UI, with the test answering the ads and landing the
 * flights. A plain bag goes from entering to an ad request, then a flight, and pays when that
 * flight lands. A magic bag opens a panel of three offers, where one can be taken free or all
 * three for an ad. Currency arrives through the landing callbacks, so balances are checked after a
 * landing. In both, a spent bag must ignore further calls.
 */
#include <gtest/gtest.h>

#include "FacilitiesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/facilities/LootBag.h"
#include "game/facilities/LootBagUI.h"
#include "game/facilities/MagicLootBag.h"
#include "game/facilities/MagicLootBagUI.h"
#include "game/unlock/InteractableArea.h"

using namespace facilities_test;
using pellora::LootBag;
using pellora::MagicLootBag;

namespace {

// Link paths start at the template's root, as in UI/Bubble. The magic bag's area and flight sit on
// its own root and are therefore linked with an empty path. Its three amounts, 100, 40 and 10, all
// differ, so a payment shows which offer it came from.
std::string BagTemplates() {
  return R"({"name": "Bag", "components": [
               {"type": "LootBag", "m_LootBagData": {"m_Currency": {"asset": "Wood"}, "m_AmountReward": 250}},
               {"type": "MappedObject"}, {"type": "ManualFlight"}],
             "children": [{"name": "UI", "components": [{"type": "LootBagUI",
                              "m_PriceLabel": {"component": "UI/Bubble", "type": "Text"},
                              "m_PriceBubble": {"object": "UI/Bubble"}, "m_WatchAds": {"object": "UI/Ad"}}],
                           "children": [{"name": "Bubble", "components": [{"type": "Text"}]},
                                        {"name": "Ad", "components": [{"type": "Button"}]}]}]},
            {"name": "MagicBag", "components": [
               {"type": "MagicLootBag", "currencyAmounts": [
                  {"currency": {"asset": "Wood"}, "amount": 100}, {"currency": {"asset": "Stone"}, "amount": 40},
                  {"currency": {"asset": "Plank"}, "amount": 10}],
                "magicLootBagUI": {"component": "UI", "type": "MagicLootBagUI"},
                "interactableArea": {"component": "", "type": "InteractableArea"},
                "resourceAnimationRewarded": {"component": "", "type": "ManualFlight"}},
               {"type": "InteractableArea"}, {"type": "MappedObject"}, {"type": "ManualFlight"}],
             "children": [{"name": "UI", "components": [{"type": "MagicLootBagUI",
                              "items": [{"amount": {"component": "UI/Take0", "type": "Text"},
                                         "buttonTake": {"component": "UI/Take0", "type": "Button"}},
                                        {"amount": {"component": "UI/Take1", "type": "Text"},
                                         "buttonTake": {"component": "UI/Take1", "type": "Button"}},
                                        {"amount": {"component": "UI/Take2", "type": "Text"},
                                         "buttonTake": {"component": "UI/Take2", "type": "Button"}}],
                              "buttonRewarded": {"component": "UI/All", "type": "Button"}}],
                           "children": [{"name": "Take0", "components": [{"type": "Text"}, {"type": "Button"}]},
                                        {"name": "Take1", "components": [{"type": "Text"}, {"type": "Button"}]},
                                        {"name": "Take2", "components": [{"type": "Text"}, {"type": "Button"}]},
                                        {"name": "All", "components": [{"type": "Button"}]}]}]})";
}

// The same Bag template is placed twice, on the open tile and on the closed one to the east, so
// one bag is live after loading and the other dormant.
struct BagFixture : FacilitiesFixture {
  BagFixture()
      : FacilitiesFixture(BagTemplates(),
                          R"({"name": "Bag", "prefab": "Bag"}, {"name": "MagicBag", "prefab": "MagicBag"})",
                          R"({"name": "LockedBag", "prefab": "Bag"})") {}
  // The name is needed because the map holds two LootBag components. The bag is found even after
  // it has switched itself off.
  LootBag& Bag(const std::string& name = "Bag") { return *Find<LootBag>(name); }
  MagicLootBag& Magic() { return *Find<MagicLootBag>("MagicBag"); }
};

}  // namespace

TEST(LootBag, PaysOnceWhenTheAdPaysAndThenGoes) {
  BagFixture w;
  // Checked before anything else: with broken content the lookups below would dereference null
  // instead of showing the cause.
  ASSERT_EQ(w.loadError, "");
  w.Load();
  LootBag& bag = w.Bag();
  EXPECT_TRUE(bag.IsRegistered());
  EXPECT_FALSE(w.Bag("LockedBag").IsRegistered()) << "dormant on a closed tile";
  EXPECT_EQ(bag.UI()->m_PriceLabel->text(), "250<sprite name=Wood_Curved>");

  // Standing at the bag swaps the price bubble for the ad button, and leaving swaps them back.
  bag.OnEnter();
  EXPECT_TRUE(bag.UI()->IsWatchAdsShown());
  EXPECT_FALSE(bag.UI()->IsPriceBubbleShown());

  // Refused: nothing, and the bag stays.
  bag.RewardedVideoButton()->Press();
  // Answer takes the request off the list, so the size counts requests still open and is 1 again
  // for the next ad.
  ASSERT_EQ(w.ads.requests.size(), 1u);
  EXPECT_EQ(w.ads.requests[0].origin, "lootbag");
  w.ads.Answer(false);
  EXPECT_FLOAT_EQ(w.wood->Value(), 0);
  EXPECT_TRUE(bag.IsRegistered());

  // Leaving before the ad pays still pays; pressing twice asks once.
  bag.RewardedVideoButton()->Press();
  bag.RewardedVideoButton()->Press();
  ASSERT_EQ(w.ads.requests.size(), 1u);
  // The request is still open at this point. Leaving changes the UI but must not cancel the
  // payment.
  bag.OnExit();
  EXPECT_TRUE(bag.UI()->IsPriceBubbleShown());
  w.ads.Answer(true);
  // The bag is spent as soon as the ad pays, while its wood is still in flight. That closes the
  // gap in which it could be opened a second time.
  EXPECT_FALSE(bag.IsRegistered());
  ManualFlight& flight = *bag.GetComponent<ManualFlight>();
  ASSERT_EQ(flight.flights.size(), 1u);
  // The icon count is capped: 250 wood flies as 30 icons, and the landing still pays the full 250.
  EXPECT_EQ(flight.flights[0].count, 30);
  EXPECT_FLOAT_EQ(flight.flights[0].duration, 1.25f);
  EXPECT_EQ(flight.flights[0].focus, &w.player->transform());
  flight.LandAll();
  EXPECT_FLOAT_EQ(w.wood->Value(), 250);
  EXPECT_FALSE(bag.gameObject().activeSelf());

  // A bag opened twice pays once.
  bag.OnClickButton();
  // The call goes straight to the bag, so it is the bag's own state that blocks it and not a
  // hidden button.
  EXPECT_TRUE(w.ads.requests.empty());

  // Nothing is saved: the bag is back after a restart.
  w.Rebuild();
  // `bag` points into the destroyed map from here on, which is why the lines below look the bag up
  // again.
  w.Load();
  EXPECT_TRUE(w.Bag().IsRegistered());
  EXPECT_TRUE(w.Bag().gameObject().activeSelf());
}

TEST(LootBag, OpensWhenItsTileOpens) {
  BagFixture w;
  w.Load();
  LootBag& locked = w.Bag("LockedBag");
  // Called directly because a dormant bag may have no usable button; the bag itself has to refuse.
  locked.OnClickButton();
  EXPECT_TRUE(w.ads.requests.empty()) << "a dormant bag asks for nothing";
  // Tile(2) is East, where LockedBag stands.
  w.Tile(2)->Activate(false);
  EXPECT_TRUE(locked.IsRegistered());
}

TEST(MagicLootBag, RoundsProposalsDownToHundredsWithAHundredAtLeast) {
  // 1999 gives 1900, so it rounds down and not to the nearest hundred. 40 and 0 both round to 0
  // and are lifted to the minimum of 100.
  for (auto [value, rounded] :
       std::vector<std::pair<int, int>>{{250, 200}, {40, 100}, {100, 100}, {0, 100}, {1999, 1900}})
    EXPECT_EQ(MagicLootBag::RoundToMultiple(value, 100), rounded) << value;
}

TEST(MagicLootBag, FewerThanThreeProposalsShowTheAuthoredOffersAndOneFreeTakeClosesTheBag) {
  BagFixture w;
  w.Load();
  MagicLootBag& bag = w.Magic();
  ASSERT_TRUE(bag.Area()->IsActive());
  bag.Area()->OnEnter();
  ASSERT_EQ(bag.Offers().size(), 3u);
  // Rounding would have turned this 40 into 100, so the check shows that it is not applied to
  // authored offers.
  EXPECT_EQ(bag.Offers()[1].Amount(), 40) << "authored offers are shown as authored";
  EXPECT_TRUE(bag.magicLootBagUI->IsOpen());
  EXPECT_EQ(bag.magicLootBagUI->items[1].amount->text(), "40<sprite name=Stone_Curved>");

  // Takes the stone offer alone, without an ad. Panel and area close at once, before the stone has
  // landed.
  bag.magicLootBagUI->items[1].buttonTake->Press();
  EXPECT_FALSE(bag.magicLootBagUI->IsOpen());
  EXPECT_FALSE(bag.Area()->IsActive());
  ManualFlight& flight = *bag.GetComponent<ManualFlight>();
  ASSERT_EQ(flight.flights.size(), 1u);
  // 40 units still fly as 30 icons, the same cap as for the plain bag.
  EXPECT_EQ(flight.flights[0].count, 30);
  flight.LandAll();
  EXPECT_FLOAT_EQ(w.stone->Value(), 40);
  EXPECT_FLOAT_EQ(w.wood->Value(), 0) << "the other offers are lost";
  EXPECT_FALSE(bag.gameObject().activeSelf());
  // The bag is already spent, so a late request for everything must not add the wood it once
  // offered.
  bag.OnTakeAll();
  EXPECT_FLOAT_EQ(w.wood->Value(), 0);
}

TEST(MagicLootBag, TheAdGivesAllThreeAndARefusalClosesThePanel) {
  BagFixture w;
  w.Load();
  MagicLootBag& bag = w.Magic();
  bag.Area()->OnEnter();
  bag.magicLootBagUI->buttonRewarded->Press();
  ASSERT_EQ(w.ads.requests.size(), 1u);
  EXPECT_EQ(w.ads.requests[0].origin, "magic_lootbag");
  // A refusal closes the panel but leaves the area active, so entering again opens the same offers
  // for another try.
  w.ads.Answer(false);
  EXPECT_FALSE(bag.magicLootBagUI->IsOpen());
  EXPECT_TRUE(bag.Area()->IsActive()) << "the bag stays";

  bag.Area()->OnEnter();
  bag.magicLootBagUI->buttonRewarded->Press();
  w.ads.Answer(true);
  ManualFlight& flight = *bag.GetComponent<ManualFlight>();
  // One flight per offer, in the order of the offers: wood, stone, planks. The third carries 10
  // icons because its amount is below the cap.
  ASSERT_EQ(flight.flights.size(), 3u);
  EXPECT_EQ(flight.flights[2].count, 10);
  // The callbacks are run one at a time instead of through LandAll, so the state between landings
  // can be seen. The bag may disappear only after the third, or the flights still under way would
  // lose their source.
  flight.flights[0].callback();
  flight.flights[1].callback();
  EXPECT_TRUE(bag.gameObject().activeSelf()) << "goes when the last flight has landed";
  flight.flights[2].callback();
  EXPECT_FALSE(bag.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(w.wood->Value(), 100);
  EXPECT_FLOAT_EQ(w.stone->Value(), 40);
  EXPECT_FLOAT_EQ(w.plank->Value(), 10);
}
