/*
 * Runs the game's ad manager on top of the ads kit and a simulated network. The fixture builds the
 * kit around the game's strategy, launches it and only then creates the manager; the tests ask for
 * ads, advance the clock and check the joystick, the tracked events and the traces. The same
 * strategy object serves the kit and the manager, so it has to outlive both.
 */
#include "game/ui/GameAdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AdsStrategy.h"
#include "game/kits/ads/AdsKitFixture.h"
#include "game/player/VisualJoystick.h"

using namespace pellora;

namespace {

// Keeps events in order of arrival with their properties, which the tests read by position.
struct RecordingEvents : IGameEventManager {
  std::vector<std::pair<std::string, EventProperties>> tracked;
  void TrackEvent(const std::string& type, const EventProperties& properties) override {
    tracked.emplace_back(type, properties);
  }
};

class GameAdsManagerTest : public ads_test::AdsKitFixture {
 protected:
  void SetUp() override {
    engine::GameObject* object = runtime.CreateScene("Game").CreateGameObject("Joystick");
    object->AddComponent<engine::RectTransform>();
    joystick = object->AddComponent<VisualJoystick>();
    gameStrategy = std::make_unique<AdsStrategy>();
    // The kit asks the game's strategy, as in the game.
    BuildWith(*gameStrategy);
    Launch();
    // Built last because it is handed the facade and manager that BuildWith has just made.
    game = std::make_unique<GameAdsManager>(*facade, *manager, *gameStrategy, render, events);
    // A trace is flattened to "what format origin", for example "requested interstitial 60".
    game->OnAdTrace.Add([this](const AdTrace& t) { traces.push_back(t.what + " " + t.format + " " + t.origin); });
  }
  void TearDown() override {
    // The game's manager was given the kit's parts, so it goes before them.
    game.reset();
    ShutDown();  // the kit goes before the strategy it asks
  }

  // Replaces the kit with one that asks the given strategy. The old manager and facade are
  // released before the network is configured and new ones are made.
  void BuildWith(IAdsStrategy& s) {
    manager.reset();
    facade.reset();
    network->Configure(settings);
    auto publisher = std::make_shared<MaxSetting>("install-1", "pellora", ads_test::SdkKey(), false, KitLogLevel::NONE);
    auto setting = std::make_shared<AdsKitSetting>(publisher, ads_test::GamePlacements());
    AdsModule::Kit kit = AdsModule::CreateAdsManager(device, {}, setting, s, render, 1.0f, *network,
                                                     network->AliveFlag(), TrackingRequestData{});
    facade = std::move(kit.facade);
    manager = std::move(kit.manager);
  }

  VisualJoystick* joystick = nullptr;
  std::unique_ptr<AdsStrategy> gameStrategy;
  RecordingEvents events;
  std::unique_ptr<GameAdsManager> game;
  std::vector<std::string> traces;
};

}  // namespace

TEST_F(GameAdsManagerTest, AnInterstitialSwitchesTheJoystickOffWhileItShowsAndIsCounted) {
  game->ShowInterstitial(60);
  EXPECT_EQ(network->CurrentAd(), nullptr) << "ads are locked until the first train circuit";
  game->UnlockAds();
  // One second more than the gap of 60 asked for below.
  runtime.Advance(61);
  // Makes sure that an ad is ready, so that a failure further down cannot come from an empty
  // network.
  ASSERT_TRUE(facade->IsInterstitialLoaded("interstitial"));
  game->ShowInterstitial(60);
  // The joystick goes off with the request itself, before the clock moves and the ad is looked
  // for.
  EXPECT_FALSE(joystick->IsActive());
  runtime.Advance(0.1);
  ASSERT_NE(network->CurrentAd(), nullptr);
  runtime.Advance(settings.interstitialSeconds);
  EXPECT_TRUE(joystick->IsActive());
  ASSERT_EQ(events.tracked.size(), 1u);
  EXPECT_EQ(events.tracked[0].first, "interstitial_shown");
  EXPECT_EQ(std::get<std::int32_t>(events.tracked[0].second.at(0).second), 1);
  // An interstitial has no named origin; the gap it was asked with stands in that place.
  EXPECT_EQ(traces, (std::vector<std::string>{"requested interstitial 60", "closed interstitial 60"}));

  // The gap now counts from that ad.
  game->ShowInterstitial(60);
  // No time has passed since the ad closed, so the request is refused: the joystick stays on and
  // no second event is tracked.
  EXPECT_TRUE(joystick->IsActive());
  EXPECT_EQ(events.tracked.size(), 1u);
}

TEST_F(GameAdsManagerTest, ARewardedAdReportsItsOriginAndAFailedOneOnlyCompletes) {
  runtime.Advance(1.0);
  std::vector<bool> completions;
  int rewards = 0;
  game->ShowRewarded("converter", [&completions](bool s) { completions.push_back(s); }, [&rewards] { ++rewards; });
  EXPECT_FALSE(joystick->IsActive());
  // From now on the network has no ad to give: the next attempt will find none.
  settings.fillRate = 0;
  // Changed while the first ad is showing, which still runs to its end and pays its reward.
  network->Configure(settings);
  runtime.Advance(settings.rewardedSeconds + 0.5);
  EXPECT_TRUE(joystick->IsActive());
  // A watched ad calls both callbacks, each once.
  EXPECT_EQ(completions, std::vector<bool>{true});
  EXPECT_EQ(rewards, 1);
  ASSERT_EQ(events.tracked.size(), 1u);
  EXPECT_EQ(events.tracked[0].first, "rewarded_shown");
  // The second property carries the origin passed to ShowRewarded.
  EXPECT_EQ(std::get<std::string>(events.tracked[0].second.at(1).second), "converter");

  // No fill: the attempt times out and only completes, with false; the joystick comes back.
  runtime.Advance(1.0);
  game->ShowRewarded("lootbag", [&completions](bool s) { completions.push_back(s); }, [&rewards] { ++rewards; });
  runtime.Advance(1.5);
  EXPECT_EQ(completions, (std::vector<bool>{true, false}));
  // Still 1 from the first ad: a failed attempt must not reward.
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(joystick->IsActive());
  EXPECT_EQ(events.tracked.size(), 1u);
}

TEST_F(GameAdsManagerTest, TheJoystickStaysOffUntilTheLastOfOverlappingAdsHasEnded) {
  game->UnlockAds();
  runtime.Advance(61);
  game->ShowRewarded("welcome_back", {}, {});
  game->ShowInterstitial(60);  // refused by the SDK while the rewarded one shows
  runtime.Advance(0.5);
  EXPECT_FALSE(joystick->IsActive());
  runtime.Advance(settings.rewardedSeconds);
  EXPECT_TRUE(joystick->IsActive());
  // Two ads were asked for and one was refused, yet the count is back at zero. Were the refused
  // one left in it, the joystick would stay off.
  EXPECT_EQ(game->adsInProgress(), 0);
}

TEST_F(GameAdsManagerTest, AskingForConsentAgainPassesTheAnswerToTheKit) {
  EXPECT_EQ(game->GetGdprStatus(), GdprStatus::GRANTED);
  game->AskGdprConsent();
  ASSERT_TRUE(render.pending);
  // Refuses the question that AskGdprConsent left pending, which turns the granted status into a
  // revoked one.
  render.Answer(false);
  EXPECT_EQ(game->GetGdprStatus(), GdprStatus::REVOKED);
}
