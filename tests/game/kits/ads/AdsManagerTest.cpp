/*
 * Runs the ads manager against the simulated network and checks what a caller sees: whether a
 * display completes, with which value and after what time, when a reward is granted and when the
 * next ad is requested. Each test sets the network's behaviour, builds and usually launches the
 * kit, then asks for an ad and moves simulated time with Advance. Results arrive through callbacks
 * into local variables, the strategy's counter and the fixture's event and log lists.
 */
#include "game/kits/ads/AdsManager.h"

#include "AdsKitFixture.h"

using namespace pellora;
using ads_test::AdsKitFixture;

namespace {

// Keeps each completion in a list, so that a missing, repeated or wrong answer shows in one
// comparison.
struct RewardedRun {
  std::vector<bool> completions;
  int rewards = 0;
};

class AdsManagerTest : public AdsKitFixture {
 protected:
  void ShowRewarded(RewardedRun& run) {
    manager->DisplayRewardedVideo([&run](bool shown) { run.completions.push_back(shown); },
                                  [&run] { ++run.rewards; });
  }
};

}  // namespace

TEST_F(AdsManagerTest, EveryDisplayFailsAtOnceBeforeTheSdkHasAnswered) {
  Build();
  // No time passes after this call, so the network's 0.2 s of initialisation are still running.
  manager->Initialize([] {});
  RewardedRun run;
  ShowRewarded(run);
  // Starts as true, so that only a call with false can pass the check below.
  bool interstitial = true;
  manager->TryToDisplayInterstitial([&interstitial](bool shown) { interstitial = shown; });
  EXPECT_EQ(run.completions, std::vector<bool>{false});
  EXPECT_FALSE(interstitial);
  EXPECT_EQ(run.rewards, 0);
}

TEST_F(AdsManagerTest, ARewardedAdThatLoadsWithinTheTimeOutShows) {
  settings.fillRate = 0;
  Build();
  Launch();
  Advance(1.0);  // the first preload has failed; its retry waits
  settings.fillRate = 1;
  network->Configure(settings);
  ASSERT_FALSE(manager->IsRewardedVideoLoaded());
  RewardedRun run;
  // No ad is ready, so the attempt starts a load at once instead of waiting for the retry. The
  // load takes 0.5 s, inside the wait of about 1 s, and the ad then opens by itself; the
  // completion comes only when it has ended.
  ShowRewarded(run);
  Advance(1.0);
  EXPECT_TRUE(run.completions.empty());
  ASSERT_NE(network->CurrentAd(), nullptr);  // on screen
  Advance(settings.rewardedSeconds);
  EXPECT_EQ(run.completions, std::vector<bool>{true});
  EXPECT_EQ(run.rewards, 1);
  EXPECT_EQ(strategy.notified, 1);
}

TEST_F(AdsManagerTest, ARewardedAdThatLoadsTooLateTimesOutAndOnlyBecomesAvailable) {
  settings.fillRate = 0;
  Build();
  Launch();
  Advance(1.0);
  settings.fillRate = 1;
  settings.loadLatencyMinSeconds = settings.loadLatencyMaxSeconds = 3.0;
  network->Configure(settings);
  std::vector<bool> availability;
  manager->OnRewardedVideoAvailabilityChanged.Add([&availability](bool a) { availability.push_back(a); });
  RewardedRun run;
  ShowRewarded(run);
  // The attempt still waits at 0.9 s and has given up at 1.1 s. The load of 3 s ends inside the
  // last step, which runs up to 4.1 s: it makes an ad available but neither opens it nor completes
  // the attempt again.
  Advance(0.9);
  EXPECT_TRUE(run.completions.empty());
  Advance(0.2);
  EXPECT_EQ(run.completions, std::vector<bool>{false});
  Advance(3.0);
  EXPECT_EQ(run.completions, std::vector<bool>{false});
  EXPECT_EQ(run.rewards, 0);
  EXPECT_EQ(network->CurrentAd(), nullptr);
  ASSERT_FALSE(availability.empty());
  EXPECT_TRUE(availability.back());
  EXPECT_TRUE(manager->IsRewardedVideoLoaded());
  EXPECT_EQ(strategy.notified, 0);
}

TEST_F(AdsManagerTest, AFailingRewardedLoadIsRetriedTwoSecondsAfterEachFailure) {
  settings.fillRate = 0;
  Build();
  Launch();
  const int atStart = CountEvents("admediation_requested_v2", "\"reward\"");
  EXPECT_EQ(atStart, 1);
  // Each try: 0.5 s of load, then 2 s of wait.
  Advance(0.5 + 2.0 + 0.5 + 2.0 + 0.1);
  // One try lasts 2.5 s, so 5.1 s hold two further requests: 1 + 2 = 3.
  EXPECT_EQ(CountEvents("admediation_requested_v2", "\"reward\""), 3);
}

TEST_F(AdsManagerTest, AnInterstitialShownAndClosedNotifiesTheStrategyAndPreloadsTheNext) {
  Build();
  Launch();
  Advance(1.0);
  ASSERT_TRUE(facade->IsInterstitialLoaded("interstitial"));
  std::vector<AdPlacementType> displaying;
  manager->OnAdsDisplaying.Add([&displaying](AdPlacementType t) { displaying.push_back(t); });
  std::optional<bool> shown;
  manager->TryToDisplayInterstitial([&shown](bool s) { shown = s; });
  Advance(settings.closableAfterSeconds + 0.1);
  // The ad is open and may be closed, but the callback waits for the closing.
  EXPECT_FALSE(shown.has_value());
  EXPECT_TRUE(network->Close());  // the viewer closes it
  Advance(0.1);
  EXPECT_EQ(shown, true);
  EXPECT_EQ(strategy.notified, 1);
  EXPECT_EQ(displaying, std::vector<AdPlacementType>{AdPlacementType::Interstitial});
  EXPECT_EQ(CountEvents("admediation_try_to_display_v2", "\"interstitial\""), 1);
  // The second request is the preload of the next ad.
  EXPECT_EQ(CountEvents("admediation_requested_v2", "\"interstitial\""), 2);

  // The strategy says no: nothing shows.
  strategy.interstitials = false;
  // Gives that preload time to finish, so that the refusal comes from the strategy and not from a
  // missing ad.
  Advance(1.0);
  manager->TryToDisplayInterstitial([&shown](bool s) { shown = s; });
  EXPECT_EQ(shown, false);
  EXPECT_EQ(network->CurrentAd(), nullptr);
}

TEST_F(AdsManagerTest, RequestEventsCarryThePlacementInTheirOrder) {
  Build();
  Launch();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].first, "admediation_requested_v2");
  // The whole text is compared, so the order of the keys counts. Rewarded is requested before the
  // interstitial although the settings list it last.
  EXPECT_EQ(events[0].second,
            R"({"zorvik_placement":"rewarded","type":"reward","med_id":"max","med_placement":"00000000000000c1"})");
  EXPECT_EQ(events[1].second,
            R"({"zorvik_placement":"interstitial","type":"interstitial","med_id":"max","med_placement":"00000000000000a1"})");
}

TEST_F(AdsManagerTest, BadPlacementSettingsAreLoggedAndTheLaunchGoesOnWithoutAds) {
  struct Case {
    const char* name;
    std::vector<AdPlacementSetting> placements;
    const char* message;
  };
  std::vector<AdPlacementSetting> twoBanners = ads_test::GamePlacements();
  twoBanners.push_back({"banner2", "00000000000000d1", "00000000000000d2", AdPlacementType::Banner});
  std::vector<AdPlacementSetting> noRewarded = ads_test::GamePlacements();
  noRewarded.pop_back();
  std::vector<AdPlacementSetting> noInterstitial = ads_test::GamePlacements();
  noInterstitial.erase(noInterstitial.begin() + 1);
  for (const Case& c : {Case{"two banners", twoBanners, "Can handle only one placement per adsType"},
                        Case{"no rewarded", noRewarded, "without a \"Rewarded Video\" placement"},
                        Case{"no interstitial", noInterstitial, "without a \"Interstitial\" placement"}}) {
    SCOPED_TRACE(c.name);
    // A line left from the case before could otherwise satisfy Logged.
    logs.clear();
    Build(c.placements);
    bool initialized = false;
    manager->Initialize([&initialized] { initialized = true; });
    // No Advance comes before this: with bad settings the callback runs inside Initialize.
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(Logged(c.message));
    EXPECT_TRUE(Logged("[Ads-Manager] "));
    RewardedRun run;
    ShowRewarded(run);
    EXPECT_EQ(run.completions, std::vector<bool>{false});
  }
}

TEST_F(AdsManagerTest, AMalformedAdUnitIdIsLoggedAndItsAdsNeverLoad) {
  std::vector<AdPlacementSetting> placements = ads_test::GamePlacements();
  placements[2].AndroidPlacementId = "not-an-ad-unit";
  Build(placements);
  Launch();
  EXPECT_TRUE(Logged("The ad unit id of the placement \"rewarded\" is not 16 hexadecimal digits"));
  RewardedRun run;
  ShowRewarded(run);
  Advance(2.0);
  EXPECT_EQ(run.completions, std::vector<bool>{false});
  EXPECT_EQ(run.rewards, 0);
  EXPECT_TRUE(facade->IsInterstitialLoaded("interstitial"));  // the others still work
}

TEST_F(AdsManagerTest, ABannerWantedBeforeTheKitIsReadyShowsRightAfterTheConsentPhase) {
  Build();
  std::vector<bool> states;
  manager->OnBannerDisplayStateChanged.Add([&states](bool d) { states.push_back(d); });
  manager->DisplayBanner();
  EXPECT_FALSE(manager->IsBannerDisplayed());
  Launch();
  EXPECT_TRUE(manager->IsBannerDisplayed());
  Advance(1.0);
  EXPECT_TRUE(network->VisibleBanner().has_value());
  // A single entry: the early request reported nothing until the banner was really displayed.
  EXPECT_EQ(states, std::vector<bool>{true});

  // The strategy withdraws it.
  strategy.banner = false;
  // The manager learns of the changed answer through this event, and takes the banner away without
  // waiting for a frame.
  strategy.OnBannerDisplayConditionsChanged.Invoke();
  EXPECT_FALSE(manager->IsBannerDisplayed());
  EXPECT_FALSE(network->VisibleBanner().has_value());
}

TEST_F(AdsManagerTest, AnSdkThatNeverAnswersLetsTheLaunchGoOnAfterItsTimeOut) {
  settings.answers = false;
  Build();
  bool initialized = false;
  manager->Initialize([&initialized] { initialized = true; });
  // One second before the limit the launch still waits; the next step ends 0.5 s after it.
  Advance(AdsManager::kInitializeTimeoutSeconds - 1);
  EXPECT_FALSE(initialized);
  Advance(1.5);
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(Logged("did not answer its initialisation"));
  manager->DisplayGdprIfNeeded([] {});
  EXPECT_EQ(render.shown, 0);  // whether consent applies is unknown
  RewardedRun run;
  ShowRewarded(run);
  EXPECT_EQ(run.completions, std::vector<bool>{false});
}

TEST_F(AdsManagerTest, AnSdkThatAnswersEverythingTwiceGrantsOneRewardAndOneCompletion) {
  settings.duplicateCallbacks = true;
  Build();
  Launch();
  Advance(1.0);
  ASSERT_TRUE(manager->IsRewardedVideoLoaded());
  RewardedRun run;
  ShowRewarded(run);
  // The extra second gives the repeated callbacks time to arrive before the counts are read.
  Advance(settings.rewardedSeconds + 1);
  EXPECT_EQ(run.completions, std::vector<bool>{true});
  EXPECT_EQ(run.rewards, 1);
  EXPECT_EQ(strategy.notified, 1);
}

TEST_F(AdsManagerTest, ARewardedAdClosedEarlyGrantsNothingButCountsAsShown) {
  Build();
  Launch();
  Advance(1.0);
  RewardedRun run;
  ShowRewarded(run);
  Advance(settings.closableAfterSeconds + 0.1);
  ASSERT_TRUE(network->Close());
  Advance(0.1);
  // The completion says whether the ad was shown, not whether the reward was earned.
  EXPECT_EQ(run.completions, std::vector<bool>{true});
  EXPECT_EQ(run.rewards, 0);
}

TEST_F(AdsManagerTest, ANewRewardedAttemptEndsTheOneStillWaiting) {
  settings.fillRate = 0;
  Build();
  Launch();
  RewardedRun first, second;
  ShowRewarded(first);
  ShowRewarded(second);
  // The second call itself ends the first, before any time passes; the second then runs out its
  // own wait of about 1 s within the 1.5 s.
  EXPECT_EQ(first.completions, std::vector<bool>{false});
  Advance(1.5);
  EXPECT_EQ(second.completions, std::vector<bool>{false});
}
