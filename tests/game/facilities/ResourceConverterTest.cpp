/*
 * Runs converters from button to payout, with the test landing the flights and moving the clock. A
 * press takes the input at once and sends it flying. When it lands, an exchanger pays immediately,
 * while a producer works through its pending output one batch per delay. That pending amount lives
 * in the world data and must survive a restart. The ad bonus goes its own way through the Out
 * flight, independent of the conversions.
 */
#include <gtest/gtest.h>

#include "FacilitiesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/facilities/ResourceConverter.h"
#include "game/facilities/ResourceConverterButtonUI.h"
#include "game/facilities/ResourceConverterProgressUI.h"
#include "game/facilities/RewardedButtonUI.h"
#include "game/unlock/InteractableArea.h"

using namespace facilities_test;
using pellora::ResourceConverter;

namespace {

// The delay alone decides the kind of converter: 0 pays on landing, anything longer produces over
// time. std::to_string writes 5 as 5.000000, which is still a valid JSON number.
std::string Conversion(const std::string& in, int inAmount, const std::string& out, int outAmount,
                       float delay) {
  return "{\"input\": " + Amount(in, inAmount) + ", \"output\": " + Amount(out, outAmount) +
         ", \"delayInSeconds\": " + std::to_string(delay) + "}";
}

// An exchanger (wood 10 -> plank 2 at once) and a producer (wood 10 -> plank 2, 5 s a batch) on the open
// tile.
std::string Templates() {
  // The third converter turns wood into wood and is wrong on purpose, so one test can show that it
  // stays off while its neighbours work.
  return ConverterTemplate("Exchanger", Conversion("Wood", 10, "Plank", 2, 0)) + "," +
         ConverterTemplate("Producer", Conversion("Wood", 10, "Plank", 2, 5)) + "," +
         ConverterTemplate("SameInOut", Conversion("Wood", 10, "Wood", 2, 0));
}

std::string Children() {
  return R"({"name": "Exchanger", "prefab": "Exchanger"}, {"name": "Producer", "prefab": "Producer"},
            {"name": "SameInOut", "prefab": "SameInOut"})";
}

struct ConverterFixture : FacilitiesFixture {
  ConverterFixture() : FacilitiesFixture(Templates(), Children()) {}
  ResourceConverter& Converter(const std::string& name) { return *Find<ResourceConverter>(name); }
  // Returns the linked UI, which must be set; it is dereferenced without a check.
  static pellora::ResourceConverterButtonUI& Single(ResourceConverter& c) {
    return *c.singleConversionButtonUI;
  }
  static pellora::ResourceConverterButtonUI& Multiple(ResourceConverter& c) {
    return *c.multipleConversionButtonUI;
  }
  // Goes through the real Button, so the link from the button to the converter is tested too.
  static void Press(pellora::ResourceConverterButtonUI& button) { button.button->Press(); }
};

}  // namespace

TEST(ResourceConverter, ButtonsOfferOneBatchATenthOrEverythingThePlayerCanPay) {
  ConverterFixture w;
  ASSERT_EQ(w.loadError, "");
  w.Load();
  ResourceConverter& exchanger = w.Converter("Exchanger");
  ASSERT_TRUE(exchanger.Area()->IsActive());

  w.wood->SetCurrency(10);  // exactly one batch
  exchanger.Area()->OnEnter();
  EXPECT_TRUE(ConverterFixture::Single(exchanger).IsShown());
  // One affordable batch has no whole tenth, so the single button falls back to one batch.
  // Everything would be that same batch, which is why the second button is off.
  EXPECT_EQ(ConverterFixture::Single(exchanger).Conversion().Input().Amount(), 10);
  EXPECT_FALSE(ConverterFixture::Multiple(exchanger).IsEnabled());
  EXPECT_FLOAT_EQ(exchanger.multipleConversionButtonUI->canvasGroup->alpha(), 0.0f);
  EXPECT_TRUE(exchanger.rewardedButtonUI->IsShown());
  EXPECT_TRUE(exchanger.rewardedButtonUI->IsAvailable());

  // The buttons follow the currency while the player stands there.
  w.wood->SetCurrency(1500);  // 150 batches
  // 1500 wood pays for 150 batches. A tenth is 15 batches, so 150 wood for 30 planks; everything
  // is 1500 wood for 300 planks.
  EXPECT_EQ(ConverterFixture::Single(exchanger).Conversion().Input().Amount(), 150);
  EXPECT_EQ(ConverterFixture::Single(exchanger).Conversion().Output().Amount(), 30);
  EXPECT_TRUE(ConverterFixture::Multiple(exchanger).IsEnabled());
  EXPECT_EQ(ConverterFixture::Multiple(exchanger).Conversion().Input().Amount(), 1500);
  EXPECT_EQ(ConverterFixture::Multiple(exchanger).Conversion().Output().Amount(), 300);

  exchanger.Area()->OnExit();
  EXPECT_FALSE(ConverterFixture::Single(exchanger).IsShown());
  // 20 wood would make the offer 20 if the button still followed the currency, so the unchanged
  // 1500 shows that it stopped listening on exit.
  w.wood->SetCurrency(20);
  EXPECT_EQ(ConverterFixture::Multiple(exchanger).Conversion().Input().Amount(), 1500)
      << "not refreshed outside";
}

TEST(ResourceConverter, ExchangerPaysWhenTheInputHasFlownInAndNeverShowsTheGauge) {
  ConverterFixture w;
  w.Load();
  ResourceConverter& exchanger = w.Converter("Exchanger");
  ManualFlight& in = FacilitiesFixture::Flight(exchanger, "In");
  // 35 wood covers three whole batches: 30 is taken, 5 stays, and 6 planks are due.
  w.wood->SetCurrency(35);
  exchanger.Area()->OnEnter();

  // Everything: 3 batches, all or nothing.
  ConverterFixture::Press(ConverterFixture::Multiple(exchanger));
  EXPECT_FLOAT_EQ(w.wood->Value(), 5);
  EXPECT_FLOAT_EQ(w.plank->Value(), 0) << "the planks come when the wood has arrived";
  ASSERT_EQ(in.flights.size(), 1u);
  EXPECT_EQ(in.flights[0].count, 30);
  EXPECT_FLOAT_EQ(in.flights[0].duration, 1.0f);
  in.LandAll();
  EXPECT_FLOAT_EQ(w.plank->Value(), 6);
  EXPECT_FALSE(exchanger.resourceConverterProgressUI->IsVisible());

  // With 5 wood left neither button pays: no haptic, no spending.
  const std::size_t haptics = w.haptics.played.size();
  // The button still exists and can be pressed with too little wood, so the converter has to check
  // the balance again when pressed.
  ConverterFixture::Press(ConverterFixture::Single(exchanger));
  // Skips the buttons and asks for 30 wood with 5 in hand. The whole request is refused; it is not
  // cut down to what can be paid.
  exchanger.Convert(ResourceConverter::Multiply(exchanger.conversion, 3));
  EXPECT_FLOAT_EQ(w.wood->Value(), 5);
  EXPECT_EQ(w.haptics.played.size(), haptics);
  EXPECT_TRUE(in.flights.empty());

  w.wood->SetCurrency(10);
  ConverterFixture::Press(ConverterFixture::Single(exchanger));
  ASSERT_EQ(in.flights.size(), 1u);
  EXPECT_EQ(in.flights[0].count, 10) << "one icon per unit up to 30";
  in.LandAll();
  EXPECT_FLOAT_EQ(w.wood->Value(), 0);
  EXPECT_FLOAT_EQ(w.plank->Value(), 8);
  // Time passes so that a gauge appearing late, after a production wrongly started, would be
  // caught.
  w.runtime.Advance(2.0);
  EXPECT_FALSE(exchanger.resourceConverterProgressUI->IsVisible());
}

TEST(ResourceConverter, ProducerQueuesBatchesAndCountsThemDownOneByOne) {
  ConverterFixture w;
  w.Load();
  ResourceConverter& producer = w.Converter("Producer");
  ManualFlight& in = FacilitiesFixture::Flight(producer, "In");
  // Three batches are affordable, so each press of the single button buys one batch of 10 wood.
  w.wood->SetCurrency(30);
  producer.Area()->OnEnter();

  ConverterFixture::Press(ConverterFixture::Single(producer));
  ConverterFixture::Press(ConverterFixture::Single(producer));
  EXPECT_FLOAT_EQ(w.wood->Value(), 10) << "the input is taken at once";
  // The pending amount counts output units and not batches: two batches of 2 planks make 4.
  EXPECT_EQ(producer.PendingConversionAmount(), 4);
  // Stored at the press, before the wood has landed, so a restart during the flight does not lose
  // what was paid for. The default -1 would reveal a missing key.
  EXPECT_EQ(w.gameDataManager->GetWorldData()->GetIntOrDefault(producer.PendingAmountKey(), -1), 4);
  EXPECT_EQ(producer.PendingAmountKey(), "TILE_0_0_0_ResourceConverter_PendingAmount");
  EXPECT_FALSE(producer.IsProducing()) << "production starts when the wood has arrived";
  // Lands both payments together. They feed a single production, which the steps below show by
  // paying one batch per 5 seconds and not two.
  in.LandAll();
  ASSERT_TRUE(producer.IsProducing());
  w.runtime.Advance(0.1);
  EXPECT_TRUE(producer.resourceConverterProgressUI->IsVisible());

  // One batch of 2 every 5 seconds, the gauge counting the sum down.
  w.runtime.Advance(5.0);
  // 5.1 seconds have passed since the landing: one batch is finished and the second has just
  // begun.
  EXPECT_FLOAT_EQ(w.plank->Value(), 2);
  EXPECT_EQ(producer.PendingConversionAmount(), 2);
  EXPECT_TRUE(producer.resourceConverterProgressUI->IsVisible());
  w.runtime.Advance(5.0);
  EXPECT_FLOAT_EQ(w.plank->Value(), 4);
  EXPECT_EQ(producer.PendingConversionAmount(), 0);
  w.runtime.Advance(0.1);
  EXPECT_FALSE(producer.IsProducing());
  EXPECT_FALSE(producer.resourceConverterProgressUI->IsVisible());
}

TEST(ResourceConverter, PaidWhileTheLastBatchEndsStillProduces) {
  ConverterFixture w;
  w.Load();
  ResourceConverter& producer = w.Converter("Producer");
  ManualFlight& in = FacilitiesFixture::Flight(producer, "In");
  w.wood->SetCurrency(20);
  producer.Area()->OnEnter();
  ConverterFixture::Press(ConverterFixture::Single(producer));
  in.LandAll();
  // Stops 0.1 seconds before the first batch is due.
  w.runtime.Advance(4.9);
  ConverterFixture::Press(ConverterFixture::Single(producer));  // its wood still flying
  // The first batch ends at 5 seconds, while the second payment is pending but still in the air.
  // The end of the first must not leave the converter in a state that ignores the later landing.
  w.runtime.Advance(0.5);
  EXPECT_FLOAT_EQ(w.plank->Value(), 2);
  in.LandAll();  // lands after the first batch's sequence has ended
  // Long enough for one full batch after the landing, so the second payment ends up produced and
  // nothing stays pending.
  w.runtime.Advance(5.2);
  EXPECT_FLOAT_EQ(w.plank->Value(), 4);
  EXPECT_EQ(producer.PendingConversionAmount(), 0);
}

TEST(ResourceConverter, PendingOutputResumesAfterARestart) {
  ConverterFixture w;
  w.Load();
  {
    // The inner block ends the life of this reference before Rebuild destroys the converter it
    // points to.
    ResourceConverter& producer = w.Converter("Producer");
    w.wood->SetCurrency(200);
    producer.Area()->OnEnter();
    ConverterFixture::Press(ConverterFixture::Multiple(producer));  // 20 batches: 40 planks
    FacilitiesFixture::Flight(producer, "In").LandAll();
    EXPECT_EQ(producer.PendingConversionAmount(), 40);
    w.runtime.Advance(3.0);  // the batch in progress is lost with the restart
    // Writes the world data to the folder, from which the rebuilt services read it.
    w.gameDataManager->Save();
  }
  w.Rebuild();
  w.Load();
  ResourceConverter& producer = w.Converter("Producer");
  EXPECT_EQ(producer.PendingConversionAmount(), 40);
  // Production resumes from the loaded amount alone: nobody has entered the area and no wood has
  // to fly in.
  EXPECT_TRUE(producer.IsProducing());
  w.runtime.Advance(5.1);
  EXPECT_FLOAT_EQ(w.plank->Value(), 2);
  // One batch of 2 has been taken from the 40 that were restored.
  EXPECT_EQ(producer.PendingConversionAmount(), 38);
}

TEST(ResourceConverter, AStoredAmountBetweenBatchesKeepsOnlyWholeBatches) {
  ConverterFixture w;
  // A damaged save: 7 planks pending where batches give 2, and a negative amount.
  for (auto [stored, kept] : std::vector<std::pair<int, int>>{{7, 6}, {-4, 0}}) {
    w.Load();
    // Written straight into the data, past the converter, and then saved so that the next load
    // meets it.
    w.gameDataManager->GetWorldData()->SetInt("TILE_0_0_0_ResourceConverter_PendingAmount", stored);
    w.gameDataManager->Save();
    w.Rebuild();
    w.Load();
    // 7 holds three whole batches of 2 and keeps 6, since the odd plank could never be produced as
    // a batch. A negative amount becomes 0.
    EXPECT_EQ(w.Converter("Producer").PendingConversionAmount(), kept) << stored;
    // The corrected amount is written back as well. The default -99 keeps a missing key from
    // passing as the expected 0.
    EXPECT_EQ(
        w.gameDataManager->GetWorldData()->GetIntOrDefault("TILE_0_0_0_ResourceConverter_PendingAmount", -99),
        kept);
  }
}

TEST(ResourceConverter, AConversionOfACurrencyIntoItselfIsOff) {
  ConverterFixture w;
  w.Load();
  ResourceConverter& broken = w.Converter("SameInOut");
  EXPECT_FALSE(broken.IsValid());
  // The area stays closed although its tile is open, so the player is never offered the
  // conversion.
  EXPECT_FALSE(broken.Area()->IsActive());
  w.wood->SetCurrency(100);
  // Called past the closed area, so the converter's own check is what refuses it. An accepted call
  // would already have taken 10 wood.
  broken.Convert(broken.conversion);
  EXPECT_FLOAT_EQ(w.wood->Value(), 100);
  EXPECT_TRUE(w.Converter("Exchanger").IsValid()) << "the others work";
}

TEST(ResourceConverter, RewardedBonusOnlyWhenTheAdPaysAndOneRequestAtATime) {
  ConverterFixture w;
  w.Load();
  ResourceConverter& exchanger = w.Converter("Exchanger");
  ResourceConverter& producer = w.Converter("Producer");
  exchanger.Area()->OnEnter();

  exchanger.rewardedButtonUI->button->Press();
  exchanger.rewardedButtonUI->button->Press();  // a second press while the first runs
  ASSERT_EQ(w.ads.requests.size(), 1u);
  // The origin tells the ads service which kind of facility asked: this converter without a delay
  // reports "exchanger", the producer below reports "converter".
  EXPECT_EQ(w.ads.requests[0].origin, "exchanger");
  w.ads.Answer(false);
  EXPECT_FLOAT_EQ(w.plank->Value(), 0);
  // The bonus would leave through Out, so an empty list there shows that the refusal started
  // nothing.
  EXPECT_TRUE(FacilitiesFixture::Flight(exchanger, "Out").flights.empty());

  // Works because the first answer ended the request; a converter that forgot to clear its waiting
  // state would ignore this press.
  exchanger.rewardedButtonUI->button->Press();  // usable again
  ASSERT_EQ(w.ads.requests.size(), 1u);
  w.ads.Answer(true);
  ManualFlight& out = FacilitiesFixture::Flight(exchanger, "Out");
  ASSERT_EQ(out.flights.size(), 1u);
  // The template's 20 planks fly as 20 icons and are paid on landing, not when the ad ends.
  EXPECT_EQ(out.flights[0].count, 20);
  EXPECT_FLOAT_EQ(w.plank->Value(), 0);
  out.LandAll();
  EXPECT_FLOAT_EQ(w.plank->Value(), 20);

  // Starts the request without its button, since the producer's area was never entered in this
  // test.
  producer.Reward(producer.reward);
  ASSERT_EQ(w.ads.requests.size(), 1u);
  EXPECT_EQ(w.ads.requests[0].origin, "converter");

  // The ad button follows whether an ad is ready.
  w.ads.SetLoaded(false);
  // The player is still standing in the exchanger's area, and the event alone has to update the
  // button.
  EXPECT_FALSE(exchanger.rewardedButtonUI->IsAvailable());
}
