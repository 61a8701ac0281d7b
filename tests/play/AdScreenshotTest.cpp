// An interstitial in a real window: the ad card covers the game while it runs and is gone once the bot
// has closed it.
#include <gtest/gtest.h>

#include <string>

#include "PlayScreenshot.h"
#include "support/TempDir.h"

namespace {

// A screenshot after `seconds` of the bot's play, an interstitial forced at 18.5 s.
bool Take(const testing_support::TempDir& dir, double seconds, play_test::Shot& shot) {
  return play_test::TakeScreenshot(
      dir, "--seconds " + std::to_string(seconds) + " --autoplay --unlock-ads --ads-fill 1 --force-interstitial 18.5",
      shot);
}

}  // namespace

TEST(AdScreenshot, AnInterstitialCardCoversTheGameAndGoesWhenClosed) {
  if (!play_test::CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";

  testing_support::TempDir first(false);
  play_test::Shot during;
  ASSERT_TRUE(Take(first, 20, during));
  // The card's yellow panel in the middle, the dark cover around it.
  EXPECT_GT(during.Share(0.25, 0.25, 0.75, 0.75, {242, 199, 64}), 0.6);
  EXPECT_GT(during.Share(0.0, 0.3, 0.15, 0.7, {16, 18, 31}), 0.8);

  // The bot closes it once its close button shows (3 s in); the game is back.
  testing_support::TempDir second(false);
  play_test::Shot after;
  ASSERT_TRUE(Take(second, 24, after));
  EXPECT_LT(after.Share(0.25, 0.25, 0.75, 0.75, {242, 199, 64}), 0.1);
  EXPECT_LT(after.Share(0.0, 0.3, 0.15, 0.7, {16, 18, 31}), 0.2);
}
