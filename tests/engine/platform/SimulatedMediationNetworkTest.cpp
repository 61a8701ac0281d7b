/*
 * Takes a simulated ad network through initializing, loading, showing and closing ads, and
 * compares the callbacks it makes with the expected sequence. The fixture sets short, fixed times
 * and runs past initialization, so each test begins with one entry already heard. Tests then move
 * time on with runtime.Advance and read the listener's notes. Callbacks come from a thread other
 * than the test's, so the notes are taken under a lock.
 */
#include "engine/platform/SimulatedMediationNetwork.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MediationAdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

using namespace engine::platform;

namespace {

// Keeps what the SDK said and on which thread.
struct Listener : MediationSdkListener {
  std::mutex mutex;
  std::vector<std::string> heard;
  std::vector<std::thread::id> threads;
  void Note(std::string what) {
    std::lock_guard<std::mutex> lock(mutex);
    heard.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  void OnSdkInitialized(const SdkConfiguration& c) override {
    // The consent state is reduced to one word, so that a whole callback can be compared as a
    // single string.
    Note(std::string("initialized ") + (c.consentDialogState == ConsentDialogState::Applies ? "applies" : "no"));
  }
  void OnAdLoaded(const AdInfo& a) override { Note("loaded " + a.adUnitId); }
  void OnAdLoadFailed(MediationAdFormat, const std::string& id, const ErrorInfo& e) override {
    Note("failed " + id + " " + std::to_string(e.code));
  }
  void OnAdDisplayed(const AdInfo&) override { Note("displayed"); }
  void OnAdDisplayFailed(const AdInfo&, const ErrorInfo& e) override { Note("display failed " + std::to_string(e.code)); }
  void OnAdHidden(const AdInfo&) override { Note("hidden"); }
  void OnAdRevenuePaid(const AdInfo&) override { Note("paid"); }
  void OnAdReceivedReward(const AdInfo&, const std::string&, int) override { Note("reward"); }
};

class SimulatedMediationNetworkTest : public ::testing::Test {
 protected:
  SimulatedMediationNetworkTest() : network(runtime.System<SimulatedMediationNetwork>()) {
    MediationNetworkSettings s;
    s.fillRate = 1;
    // Equal bounds leave no spread in the load time: an ad is still missing 0.4 s after the call
    // and ready after 0.6 s.
    s.loadLatencyMinSeconds = s.loadLatencyMaxSeconds = 0.5;
    s.initializeSeconds = 0.2;
    s.rewardedSeconds = 10;
    s.closableAfterSeconds = 3;
    network.Configure(s);
    network.SetListener(&listener);
    network.SetSdkKey("key");
    network.InitializeSdk();
    // Goes past the 0.2 s of initialization, so its callback is noted before the test body starts.
    runtime.Advance(0.3);
  }
  // The listener is declared after the runtime and so dies first; without this the network would
  // hold a pointer to a dead object while the runtime shuts down.
  ~SimulatedMediationNetworkTest() override { network.SetListener(nullptr); }

  // Must stay above `network`, which is bound to a system obtained from it in the constructor.
  engine::Runtime runtime;
  SimulatedMediationNetwork& network;
  Listener listener;
};

}  // namespace

TEST_F(SimulatedMediationNetworkTest, AnswersLaterOnItsOwnThread) {
  network.LoadRewardedAd("00000000000000c1");
  EXPECT_EQ(listener.heard, std::vector<std::string>{"initialized applies"});  // nothing inside the call
  runtime.Advance(0.4);
  EXPECT_FALSE(network.IsRewardedAdReady("00000000000000c1"));
  runtime.Advance(0.2);
  EXPECT_TRUE(network.IsRewardedAdReady("00000000000000c1"));
  ASSERT_EQ(listener.heard.back(), "loaded 00000000000000c1");
  for (std::thread::id id : listener.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(SimulatedMediationNetworkTest, ARewardedAdRewardsOnlyWhenWatchedToItsEnd) {
  for (const bool watchToEnd : {true, false}) {
    SCOPED_TRACE(watchToEnd);
    // Both rounds share one fixture, so the notes of initialization or of the round before are
    // dropped first.
    listener.heard.clear();
    network.LoadRewardedAd("00000000000000c1");
    runtime.Advance(0.6);
    network.ShowRewardedAd("00000000000000c1");
    runtime.Advance(1.0);
    EXPECT_FALSE(network.Close()) << "no close button in the first seconds";
    if (watchToEnd) {
      // 1.0 + 9.5 = 10.5 s is past the 10 s of the ad, which then ends without a call to Close.
      runtime.Advance(9.5);
    } else {
      // 1.0 + 2.5 = 3.5 s lies after the 3 s at which closing is allowed and well before the end
      // at 10 s, so no reward is due.
      runtime.Advance(2.5);
      EXPECT_TRUE(network.Close());
      runtime.Advance(0.1);
    }
    EXPECT_EQ(network.CurrentAd(), nullptr);
    std::vector<std::string> expected = {"loaded 00000000000000c1", "displayed", "paid"};
    // The reward comes after the payment and before the ad is hidden; it is the one difference
    // between the two rounds.
    if (watchToEnd) expected.push_back("reward");
    expected.push_back("hidden");
    EXPECT_EQ(listener.heard, expected);
  }
}

TEST_F(SimulatedMediationNetworkTest, ShowingWhatIsNotReadyFailsToDisplay) {
  // Nothing was loaded for this unit, so the call is answered by a callback a little later and no
  // ad becomes current.
  network.ShowInterstitial("00000000000000a1");
  runtime.Advance(0.1);
  EXPECT_EQ(listener.heard.back(), "display failed -24");
  EXPECT_EQ(network.CurrentAd(), nullptr);
}

// A player's finger on the drawn card: nothing happens before the close button shows, a tap on it then
// closes the ad.
TEST_F(SimulatedMediationNetworkTest, AFingerClosesTheCardOnceItsCloseButtonShows) {
  network.LoadInterstitial("00000000000000a1");
  runtime.Advance(0.6);
  network.ShowInterstitial("00000000000000a1");
  runtime.Advance(0.5);
  auto* overlay = runtime.FindObjectOfType<MediationAdOverlay>(true);
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->card()->activeSelf());
  EXPECT_FALSE(overlay->closeButton()->gameObject().activeSelf());
  auto& input = runtime.System<engine::UiInput>();
  // Together with the 0.5 s above this makes 3.5 s, past the 3 s after which the button shows.
  runtime.Advance(3.0);
  ASSERT_TRUE(overlay->closeButton()->gameObject().activeInHierarchy());
  const glm::vec2 at = overlay->closeButton()->GetComponent<engine::RectTransform>()->screenPosition();
  input.PointerDown(at);
  // Press and release at the same point make a tap; the frames run next let the ad close and its
  // callback arrive.
  input.PointerUp(at);
  runtime.Advance(0.1);
  EXPECT_EQ(network.CurrentAd(), nullptr);
  EXPECT_FALSE(overlay->card()->activeSelf());
  EXPECT_EQ(listener.heard.back(), "hidden");
}
