#include "game/app/AdsStrategy.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "support/TempDir.h"

using namespace pellora;

namespace {

class AdsStrategyTest : public ::testing::Test {
 protected:
  AdsStrategyTest() { engine::platform::Preferences::DeleteAll(); }
  testing_support::TempDir dir;
  engine::Runtime runtime;
};

}  // namespace

TEST_F(AdsStrategyTest, AFreshInstallShowsNothingUntilAdsAreUnlocked) {
  AdsStrategy strategy;
  int changes = 0;
  strategy.OnBannerDisplayConditionsChanged.Add([&changes] { ++changes; });
  runtime.Advance(200);
  EXPECT_FALSE(strategy.ShouldDisplayInterstitial());
  EXPECT_FALSE(strategy.CanDisplayBanner());

  strategy.SetAdsEnabled(true);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(strategy.CanDisplayBanner());
  EXPECT_FALSE(strategy.ShouldDisplayInterstitial());  // the gap restarts at enabling
  strategy.SetAdsEnabled(true);
  EXPECT_EQ(changes, 1);  // unchanged: nothing raised
  EXPECT_NE(dir.Read("preferences.json").find("\"ads_unlocked\":1"), std::string::npos);

  // Kept across launches.
  engine::platform::Preferences::Reload();
  EXPECT_TRUE(AdsStrategy().CanDisplayBanner());
}

TEST_F(AdsStrategyTest, FullScreenAdsKeepTheirGapFromLaunchAndFromTheLastAdShown) {
  engine::platform::Preferences::SetInt(AdsStrategy::AdsUnlockedPlayerPrefsKey, 1);
  AdsStrategy strategy;
  struct Step {
    double advance;
    float gap;
    bool expected;
    bool shown;  // an ad is then shown and closed
  };
  const Step steps[] = {
      {119.0, 120, false, false},  // right after launch, resource hits show nothing for 120 s
      {2.0, 120, true, true},      // at 121 s one shows
      {119.0, 120, false, false},  // the next needs another 120 s
      {2.0, 120, true, true},      // and gets it
      {-1, 60, true, true},        // a tile unlock 70 s after the last ad (gap 60) shows one
      {0.5, 120, false, false},    // and a resource hit right after it shows none
  };
  double since = 0;
  for (const Step& step : steps) {
    if (step.advance >= 0) {
      runtime.Advance(step.advance);
      since += step.advance;
    } else {
      runtime.Advance(70 - since);
      since = 70;
    }
    strategy.TimeBetweenFullScreenAds = step.gap;
    EXPECT_EQ(strategy.ShouldDisplayInterstitial(), step.expected) << "after " << since << " s, gap " << step.gap;
    if (step.shown) {
      strategy.NotifyAdsDisplayed();
      since = 0;
    }
  }
}
