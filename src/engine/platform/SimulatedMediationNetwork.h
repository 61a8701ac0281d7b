// The mediation SDK on the desktop: a simulated network of three ad networks behind the calls a phone SDK
// offers. Loads take a latency and are filled with a given rate; shown ads last their length in unscaled
// game time (so a headless run at any speed sees the same ads) and may be closed by the viewer once their
// close button appears; a rewarded ad grants its reward only when it ran to its end. It can also fail
// displays, answer nothing at all, or answer everything twice, so that the kit meets a misbehaving SDK.
//
// Threads: the network's state lives on the main thread and advances at the end of each frame; the
// callbacks due in that frame are then delivered on the network's own callback thread, and the frame
// waits until they were delivered. The listener therefore always runs off the main thread, and what it
// hands to the main thread arrives in the next frame, the same frame on every run.
//
// Ads come and go all game long: the network keeps every ad it filled, every callback record and every
// list, and fills them again in place, so that it allocates nothing once each has been used.
//
// One per runtime: runtime.System<SimulatedMediationNetwork>(); Configure before the SDK is initialised.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/RecordPool.h"
#include "engine/platform/MediationSdk.h"

namespace engine {
class Runtime;
}

namespace engine::platform {

struct MediationNetworkSettings {
  double initializeSeconds = 0.5;
  bool consentApplies = true;
  double fillRate = 0.9;  // share of loads that get an ad, 0 to 1
  double loadLatencyMinSeconds = 0.3;
  double loadLatencyMaxSeconds = 1.2;
  double displayFailureRate = 0.0;  // share of shows that fail to display, 0 to 1
  double interstitialSeconds = 5;   // how long an ad runs
  double rewardedSeconds = 15;
  double closableAfterSeconds = 3;  // when the close button appears
  double bannerRetrySeconds = 10;   // a banner that got no ad tries again after this
  bool answers = true;              // false: the SDK never calls back
  bool duplicateCallbacks = false;  // true: every callback comes twice
  std::uint32_t seed = 1;
};

class SimulatedMediationNetwork final : public MediationSdk {
 public:
  static constexpr const char* kSdkVersion = "6.1.9";

  explicit SimulatedMediationNetwork(Runtime& runtime);
  ~SimulatedMediationNetwork() override;
  SimulatedMediationNetwork(const SimulatedMediationNetwork&) = delete;
  SimulatedMediationNetwork& operator=(const SimulatedMediationNetwork&) = delete;

  void Configure(const MediationNetworkSettings& settings);
  // Reads false once the network is gone (it goes with its runtime).
  std::shared_ptr<const bool> AliveFlag() const { return alive_; }
  const MediationNetworkSettings& settings() const { return settings_; }

  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void SetUserId(const std::string& userId) override { userId_ = userId; }
  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void SetListener(MediationSdkListener* listener) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }

  void SetHasUserConsent(bool hasUserConsent) override { hasUserConsent_ = hasUserConsent; }
  std::optional<bool> HasUserConsent() const override { return hasUserConsent_; }

  void LoadInterstitial(const std::string& adUnitId) override { Load(MediationAdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override { return IsReady(adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) override { Show(MediationAdFormat::Interstitial, adUnitId); }

  void LoadRewardedAd(const std::string& adUnitId) override { Load(MediationAdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) override { Show(MediationAdFormat::Rewarded, adUnitId); }

  void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) override;
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                               const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;

  void ShowMediationDebugger() override;

  // What the screen shows, for the drawing and for tests.
  struct ShowingAd {
    AdInfo adInfo;
    double startTime = 0;  // unscaled
    double lengthSeconds = 0;
    double closableAfterSeconds = 0;
    bool rewarded = false;  // the reward was granted
  };
  const ShowingAd* CurrentAd() const { return isShowing_ ? &showing_ : nullptr; }
  double SecondsShown() const;
  bool CanClose() const;
  // The viewer presses the close button; false (nothing happens) before it appears. A rewarded ad closed
  // before its end grants nothing.
  bool Close();

  struct BannerView {
    MediationBannerPosition position = MediationBannerPosition::BottomCenter;
    std::string networkName;
    float background[4] = {0, 0, 0, 0};
  };
  // The banner on screen: created, shown and filled.
  std::optional<BannerView> VisibleBanner() const;
  // The same into `view` (its string's room reused, for a caller that asks every frame); false without one.
  bool VisibleBanner(BannerView& view) const;

  // Raised on the main thread when a full-screen ad starts and when it ends.
  Event<MediationAdFormat> onAdOpened;
  Event<MediationAdFormat> onAdClosed;

 private:
  struct Unit {
    MediationAdFormat format = MediationAdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
    AdInfo ad;  // the ad ready to show while `ready`
  };
  struct Banner {
    MediationBannerPosition position = MediationBannerPosition::BottomCenter;
    float background[4] = {0, 0, 0, 0};
    bool visible = false;
    bool loading = false;
    bool filled = false;
    AdInfo loaded;                 // the banner's ad once `filled`
    std::uint64_t generation = 0;  // a destroyed and re-created banner ignores the old one's loads
  };
  // One callback to the listener with what it carries; kept and filled again.
  struct Answer {
    enum class Kind { Initialized, Loaded, LoadFailed, Displayed, DisplayFailed, DisplayedAndPaid, Hidden, RevenuePaid, Reward };
    Kind kind = Kind::Initialized;
    MediationAdFormat format = MediationAdFormat::Interstitial;
    SdkConfiguration configuration;
    AdInfo ad;
    ErrorInfo error;
    std::string adUnitId;
    void Tell(MediationSdkListener& listener) const;
  };
  // The network's own state change at a callback's due time, before the callback goes out.
  enum class Change { None, Initialized, UnitLoaded, UnitLoadFailed, BannerLoaded, BannerLoadFailed, BannerRetry };
  struct Pending {
    double due;
    std::uint64_t order;
    Answer* answer;      // what the change reads, and the callback when `tells`
    bool tells;
    Change change;
    std::uint64_t generation;  // of the banner a banner change is for
  };

  void Load(MediationAdFormat format, const std::string& adUnitId);
  bool IsReady(const std::string& adUnitId) const;
  void Show(MediationAdFormat format, const std::string& adUnitId);
  void StartBannerLoad(const std::string& adUnitId);
  void Finish(bool ranToEnd);
  // Either a fill (true, into `ad`) or no fill (false, into `error`), with the waterfall that led there.
  bool RunWaterfall(MediationAdFormat format, const std::string& adUnitId, double latencySeconds, AdInfo& ad,
                    ErrorInfo& error);
  double Now() const;
  double Uniform(double low, double high);
  // A record to fill for a callback (a kept one when there is one). Main thread.
  Answer& TakeAnswer(Answer::Kind kind, MediationAdFormat format);
  // `answer` goes out after `delaySeconds` (when `tells` and the network answers), after `change`.
  void Schedule(double delaySeconds, Answer& answer, bool tells = true, Change change = Change::None,
                std::uint64_t generation = 0);
  void Apply(const Pending& pending);
  void Tick();
  void Deliver();
  void CallbackThreadMain();

  Runtime& runtime_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  EventToken endOfFrameToken_ = 0;
  MediationNetworkSettings settings_;
  std::mt19937 random_;
  std::string sdkKey_;
  std::string userId_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::optional<bool> hasUserConsent_;
  std::map<std::string, Unit> units_;
  std::map<std::string, Banner> banners_;
  std::uint64_t bannerGeneration_ = 0;
  ShowingAd showing_;  // while isShowing_
  bool isShowing_ = false;
  std::vector<Pending> pending_;
  RecordPool<Answer> answers_;
  std::vector<Answer*> due_;  // the callbacks of this frame, in order
  std::uint64_t nextOrder_ = 0;

  // The callback thread: takes one batch at a time and tells the frame when it is delivered.
  std::mutex listenerMutex_;
  MediationSdkListener* listener_ = nullptr;
  std::mutex queueMutex_;
  std::condition_variable queueSignal_;
  const std::vector<Answer*>* batch_ = nullptr;  // handed to the thread while the frame waits
  std::uint64_t batchesSubmitted_ = 0;
  std::uint64_t batchesDelivered_ = 0;
  bool stopping_ = false;
  std::thread callbackThread_;
};

}  // namespace engine::platform
