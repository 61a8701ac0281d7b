/*
 * Decides when ads are loaded, shown and closed, and passes the work to the facade. Initialize
 * finds the placement names and starts the kit, DisplayGdprIfNeeded then settles consent and
 * starts the preloads, and full-screen ads are refused until both are through. A display is an
 * attempt object shared by the SDK callbacks and the timers; its done flag lets the first of them
 * end it and makes the later ones do nothing. Callbacks and sequences hold a weak reference to
 * alive_, so an answer that arrives after the manager is gone is dropped.
 */
#include "game/kits/ads/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/kits/ads/Debugger.h"
#include "game/kits/ads/EventExecutor.h"

namespace pellora {

namespace {

void ManagerError(const std::string& message) {
  engine::Log::Error("[Ads-Manager] " + message);
}

}  // namespace

AdsManager::AdsManager(AdsKitFacade& facade, std::shared_ptr<const AdsKitSetting> setting, IAdsStrategy& strategy,
                       IAdsGdprRender& gdprRender, float timeoutRewarded)
    : facade_(facade),
      setting_(std::move(setting)),
      strategy_(strategy),
      gdprRender_(gdprRender),
      timeoutRewarded_(timeoutRewarded) {}

// The strategy and the facade are only referenced and may live on, so the handlers that capture
// this must be removed. The display watchdogs are not kept in a member; they end by themselves at
// their alive check.
AdsManager::~AdsManager() {
  strategy_.OnBannerDisplayConditionsChanged.Remove(strategyToken_);
  facade_.AdsKitInitialized.Remove(kitInitializedToken_);
  timeoutSequence_.Stop();
  delayedPreloadSequence_.Stop();
  delayedInterstitialSequence_.Stop();
  initializeTimeoutSequence_.Stop();
}

// The completion runs at most once, whether the settings are refused, the SDK answers, the start
// throws or the time runs out.
void AdsManager::Initialize(std::function<void()> completionCallback) {
  initializeCompletion_ = std::move(completionCallback);
  auto complete = [this] {
    initializeTimeoutSequence_.Stop();
    // The callback is taken out before it is called, so whoever finishes second finds it empty.
    if (std::function<void()> done = std::exchange(initializeCompletion_, {})) done();
  };
  // 1.
  strategyToken_ = strategy_.OnBannerDisplayConditionsChanged.Add([this] { EvaluateBanner(); });
  // 2. One placement per format.
  bool valid = setting_ != nullptr;
  if (!valid) ManagerError("you try to Initialize the ads manager without settings");
  if (valid) {
    // Counts placements per format, indexed by the enumeration's value. With two interstitials the
    // count reaches 2, the second name is skipped and the check after the loop refuses the whole
    // setting.
    int counts[3] = {0, 0, 0};
    for (const AdPlacementSetting& placement : setting_->adPlacementSetting) {
      const int type = static_cast<int>(placement.PlacementType);
      // A value outside 0 to 2 would index past the array.
      if (type < 0 || type > 2) continue;
      if (++counts[type] > 1) continue;
      std::string& name = placement.PlacementType == AdPlacementType::Interstitial ? interstitialName_
                          : placement.PlacementType == AdPlacementType::RewardedVideo ? rewardedName_
                                                                                     : bannerName_;
      name = placement.PlacementName;
    }
    if (counts[0] > 1 || counts[1] > 1 || counts[2] > 1) {
      ManagerError("This version of the AdsManager Can handle only one placement per adsType");
      valid = false;
    }
  }
  // 3.
  if (valid && rewardedName_.empty()) {
    ManagerError("you try to Initialize the ads manager without a \"Rewarded Video\" placement");
    valid = false;
  }
  // There is no such check for the banner: a setting without one is valid, and ShowBannerNow
  // handles the empty name.
  if (valid && interstitialName_.empty()) {
    ManagerError("you try to Initialize the ads manager without a \"Interstitial\" placement");
    valid = false;
  }
  if (!valid) {
    // The game goes on without ads rather than waiting for a kit that cannot start.
    interstitialName_.clear();
    rewardedName_.clear();
    bannerName_.clear();
    ManagerError("the ads kit does not start; no ad will show");
    complete();
    return;
  }
  configurationValid_ = true;
  // 4. Whatever the SDK answers; and if it never answers, after the time-out.
  kitInitializedToken_ = facade_.AdsKitInitialized.Add([this, complete](bool /*initialized*/) {
    // Must be read before complete(), which empties the callback and would make an answer in time
    // look late.
    const bool late = !initializeCompletion_;
    complete();
    // An SDK that answered after the launch went on without it still gets its ads loaded.
    if (late && gdprPhaseDone_) PreloadAds();
  });
  // Started before the facade, so that an answer given inside Initialize already finds the timer
  // to stop.
  initializeTimeoutSequence_ = EventExecutor::Instance().StartSequence(InitializeTimeout(alive_, this));
  try {
    facade_.Initialize(setting_.get());
  } catch (const std::exception& e) {
    ManagerError(std::string("the ads kit could not start: ") + e.what() + "; no ad will show");
    // Taken back, so that Ready and the preloads refuse from here on.
    configurationValid_ = false;
    complete();
  }
}

// Takes the manager as a plain pointer and touches it only after the alive check.
// configurationValid_ stays set, so an SDK that answers later still gets its ads loaded by the
// handler in Initialize.
engine::Sequence AdsManager::InitializeTimeout(std::weak_ptr<int> alive, AdsManager* self) {
  co_await engine::WaitRealtime(kInitializeTimeoutSeconds);
  if (alive.expired() || !self->initializeCompletion_) co_return;
  ManagerError("the mediation SDK did not answer its initialisation within " +
               std::to_string(static_cast<int>(kInitializeTimeoutSeconds)) + " s; the game goes on without ads");
  if (std::function<void()> done = std::exchange(self->initializeCompletion_, {})) done();
}

// IsKitInitialized only says that the SDK answered, so true here does not mean that an ad is
// loaded.
bool AdsManager::Ready() const {
  return configurationValid_ && facade_.IsKitInitialized && gdprPhaseDone_;
}

void AdsManager::DisplayGdprIfNeeded(std::function<void()> completionCallback) {
  // With this set, an SDK answer that comes after the launch has completed makes the handler in
  // Initialize preload the ads.
  gdprPhaseDone_ = true;
  if (configurationValid_ && facade_.IsKitInitialized && facade_.ShouldDisplayConsent()) {
    // Kept behind a shared pointer so that the dialog's callback, which is copyable and not
    // mutable, can empty it; a second answer then finds nothing to call.
    auto done = std::make_shared<std::function<void()>>(std::move(completionCallback));
    gdprRender_.DisplayGdpr([this, done, alive = std::weak_ptr<int>(alive_)](bool accepted) {
      if (alive.expired()) return;
      if (accepted) {
        facade_.GrantConsentGdpr();
      } else {
        facade_.RevokeConsentGdpr();
      }
      // Runs after the choice has been passed on, so these requests go out with the consent state
      // already set.
      PreloadAds();
      if (std::function<void()> cb = std::exchange(*done, {})) cb();
    });
    return;
  }
  // Without an SDK that answered, whether consent applies is unknown: no dialog this time.
  PreloadAds();
  if (completionCallback) completionCallback();
}

void AdsManager::PreloadAds() {
  if (!configurationValid_ || !facade_.IsKitInitialized) return;
  PreloadRewardedVideo();
  PreloadInterstitial();
  // A banner asked for too early was only noted by EvaluateBanner; it is tried again here, now
  // that the kit has answered.
  if (displayBannerWaitingInit_) {
    displayBannerWaitingInit_ = false;
    doesAppWantToDisplayBanner_ = true;
    EvaluateBanner();
  }
}

// Interstitials.

void AdsManager::PreloadInterstitial() {
  std::weak_ptr<int> alive = alive_;
  // Only a failure needs a callback. It replaces a waiting retry, so at most one is pending, and
  // the retry calls this method again, which goes on until a load succeeds.
  facade_.PreLoadInterstitial(interstitialName_, [this, alive] {
    if (alive.expired()) return;
    delayedInterstitialSequence_.Stop();
    delayedInterstitialSequence_ = EventExecutor::Instance().StartSequence(DelayedInterstitialPreload(alive_, this));
  });
}

engine::Sequence AdsManager::DelayedInterstitialPreload(std::weak_ptr<int> alive, AdsManager* self) {
  co_await engine::WaitRealtime(kInterstitialRetrySeconds);
  if (alive.expired()) co_return;
  self->PreloadInterstitial();
}

// Unlike ForceDisplayInterstitial, this also asks the strategy. A refusal answers false at once,
// without display or closing events.
void AdsManager::TryToDisplayInterstitial(std::function<void(bool shown)> completionCallback) {
  if (Ready() && strategy_.ShouldDisplayInterstitial()) {
    ShowInterstitial(std::move(completionCallback));
    return;
  }
  if (completionCallback) completionCallback(false);
}

void AdsManager::ForceDisplayInterstitial(std::function<void(bool shown)> completionCallback) {
  if (Ready()) {
    ShowInterstitial(std::move(completionCallback));
    return;
  }
  if (completionCallback) completionCallback(false);
}

// OnAdsDisplaying fires before it is known whether an ad can show; OnInterstitialClosed sends the
// matching OnAdsClosing, with false if none did.
void AdsManager::ShowInterstitial(std::function<void(bool)> completion) {
  auto attempt = std::make_shared<InterstitialAttempt>();
  attempt->completion = std::move(completion);
  OnAdsDisplaying.Invoke(AdPlacementType::Interstitial);
  // Started before the display request, which may report its close at once; the watchdog then
  // finds the attempt done when it wakes.
  EventExecutor::Instance().StartSequence(InterstitialWatchdog(alive_, this, attempt));
  facade_.TryToDisplayInterstitial(interstitialName_, [this, attempt, alive = std::weak_ptr<int>(alive_)](bool s) {
    if (!alive.expired()) OnInterstitialClosed(attempt, s);
  });
}

// Reached from the SDK's close and from the watchdog. done is set before any event goes out, so a
// second report, even one made from inside a listener, is ignored.
void AdsManager::OnInterstitialClosed(const std::shared_ptr<InterstitialAttempt>& attempt, bool success) {
  if (attempt->done) return;
  attempt->done = true;
  OnAdsClosing.Invoke(AdPlacementType::Interstitial, success);
  // A failed display is not reported to the strategy.
  if (success) strategy_.NotifyAdsDisplayed();
  // Requested before the completion runs, so the next ad is already on its way when the caller
  // goes on.
  PreloadInterstitial();
  if (attempt->completion) attempt->completion(success);
}

engine::Sequence AdsManager::InterstitialWatchdog(std::weak_ptr<int> alive, AdsManager* self,
                                                  std::shared_ptr<InterstitialAttempt> attempt) {
  co_await engine::WaitRealtime(kDisplayTimeoutSeconds);
  if (alive.expired() || attempt->done) co_return;
  ManagerError("the interstitial did not report its close within " +
               std::to_string(static_cast<int>(kDisplayTimeoutSeconds)) + " s; it counts as not shown");
  // Takes the same path as a real close, so listeners get their closing event and the next ad is
  // loaded; a close that arrives later is dropped by the done check.
  self->OnInterstitialClosed(attempt, false);
}

// Rewarded ads.

bool AdsManager::IsRewardedVideoLoaded() {
  return configurationValid_ && facade_.IsRewardedVideoLoaded(rewardedName_);
}

// done is set before the callback because the callback may ask for another rewarded ad, and
// DisplayRewardedVideo would otherwise take this attempt for a running one.
void AdsManager::Complete(const std::shared_ptr<RewardedAttempt>& attempt, bool success) {
  if (attempt->done) return;
  attempt->done = true;
  if (attempt->completion) attempt->completion(success);
}

// Shows a loaded ad at once, or loads one and shows it if it arrives within timeoutRewarded_. The
// completion gets one answer per attempt; the reward has its own callback.
void AdsManager::DisplayRewardedVideo(std::function<void(bool shown)> completionCallback,
                                      std::function<void()> receivedRewardCallback) {
  // 1.
  if (!Ready()) {
    if (completionCallback) completionCallback(false);
    return;
  }
  // 2. A new attempt: the one before it, if it still waits, ends as not shown.
  timeoutSequence_.Stop();
  if (rewardedAttempt_ && !rewardedAttempt_->done) {
    ManagerError("a rewarded ad was asked for while another attempt was running; the earlier one ends");
    Complete(rewardedAttempt_, false);
  }
  auto attempt = std::make_shared<RewardedAttempt>();
  attempt->completion = std::move(completionCallback);
  attempt->reward = std::move(receivedRewardCallback);
  rewardedAttempt_ = attempt;
  // Stays reported as unavailable until a later load succeeds.
  OnRewardedVideoAvailabilityChanged.Invoke(false);
  OnAdsDisplaying.Invoke(AdPlacementType::RewardedVideo);
  OnVisibilityLoaderChanged.Invoke(true);
  // 3.
  if (facade_.IsRewardedVideoLoaded(rewardedName_)) {
    DisplayRewarded(attempt);
    return;
  }
  // 4. This attempt's load replaces any preload in flight.
  delayedPreloadSequence_.Stop();
  // The stopped retry and the replaced load callbacks can no longer clear this mark, and while it
  // is set PreloadRewardedVideo returns without loading.
  isRewardedVideoPreloading_ = false;
  // Runs before the load is requested, so that a load answered at once finds the timer to stop.
  timeoutSequence_ = EventExecutor::Instance().StartSequence(RewardedTimeout(alive_, this, attempt, timeoutRewarded_));
  std::weak_ptr<int> alive = alive_;
  facade_.PreLoadRewardedVideo(
      rewardedName_,
      [this, attempt, alive] {
        if (alive.expired()) return;
        // Once the attempt has ended, an ad that still arrives here is announced for the next
        // request instead of being shown unasked.
        if (!attempt->timedOut && !attempt->done) {
          timeoutSequence_.Stop();
          DisplayRewarded(attempt);
        } else {
          OnRewardedVideoAvailabilityChanged.Invoke(true);
        }
      },
      [this, attempt, alive] {
        if (alive.expired()) return;
        if (!attempt->timedOut && !attempt->done) {
          timeoutSequence_.Stop();
          RewardedClose(false);
          Complete(attempt, false);
        } else {
          PreloadRewardedVideo();
        }
      });
}

// Limits the wait for the load, not the display. timedOut is set before anything is reported, so a
// load callback that comes from then on does not start this ad.
engine::Sequence AdsManager::RewardedTimeout(std::weak_ptr<int> alive, AdsManager* self,
                                             std::shared_ptr<RewardedAttempt> attempt, double seconds) {
  co_await engine::WaitRealtime(seconds);
  if (alive.expired() || attempt->done) co_return;
  // 5.
  attempt->timedOut = true;
  Debugger::Info("The rewarded ad was not ready in time");
  self->RewardedClose(false);
  Complete(attempt, false);
}

// The watchdog starts here and not at the request, so the time spent loading does not count
// against the display.
void AdsManager::DisplayRewarded(const std::shared_ptr<RewardedAttempt>& attempt) {
  // 6.
  EventExecutor::Instance().StartSequence(RewardedWatchdog(alive_, this, attempt));
  std::weak_ptr<int> alive = alive_;
  facade_.DisplayRewardedVideo(
      rewardedName_,
      [this, attempt, alive](bool success) {
        if (alive.expired() || attempt->done) return;
        // Closes before completing, so the loader is hidden and the next load requested by the
        // time the caller's completion runs.
        RewardedClose(success);
        Complete(attempt, success);
      },
      [attempt] {
        // Does not look at done, so a reward reported after the attempt has ended still reaches
        // the caller. It needs no alive check because it touches only the attempt, which it keeps
        // alive.
        if (attempt->reward) attempt->reward();
      });
}

// Covers an ad whose close is never reported; without it the attempt would stay open and the
// loader visible.
engine::Sequence AdsManager::RewardedWatchdog(std::weak_ptr<int> alive, AdsManager* self,
                                              std::shared_ptr<RewardedAttempt> attempt) {
  co_await engine::WaitRealtime(kDisplayTimeoutSeconds);
  if (alive.expired() || attempt->done) co_return;
  ManagerError("the rewarded ad did not report its close within " +
               std::to_string(static_cast<int>(kDisplayTimeoutSeconds)) + " s; it counts as not shown");
  self->RewardedClose(false);
  Complete(attempt, false);
}

void AdsManager::RewardedClose(bool success) {
  // 7.
  OnAdsClosing.Invoke(AdPlacementType::RewardedVideo, success);
  // Pairs with the true sent at the start of DisplayRewardedVideo.
  OnVisibilityLoaderChanged.Invoke(false);
  if (success) strategy_.NotifyAdsDisplayed();
  PreloadRewardedVideo();
}

// The mark keeps a second request from starting while one is loading or waiting for its retry.
// Success clears it, a failure leaves it set until DelayedPreload runs.
void AdsManager::PreloadRewardedVideo() {
  if (isRewardedVideoPreloading_ || !configurationValid_ || !facade_.IsKitInitialized) return;
  isRewardedVideoPreloading_ = true;
  std::weak_ptr<int> alive = alive_;
  facade_.PreLoadRewardedVideo(
      rewardedName_,
      [this, alive] {
        if (alive.expired()) return;
        isRewardedVideoPreloading_ = false;
        OnRewardedVideoAvailabilityChanged.Invoke(true);
      },
      [this, alive] {
        if (alive.expired()) return;
        // Keeps the mark: one retry in flight, RewardedVideoPreloadDelay after the latest failure.
        delayedPreloadSequence_.Stop();
        delayedPreloadSequence_ = EventExecutor::Instance().StartSequence(DelayedPreload(alive_, this));
      });
}

engine::Sequence AdsManager::DelayedPreload(std::weak_ptr<int> alive, AdsManager* self) {
  co_await engine::WaitRealtime(RewardedVideoPreloadDelay);
  if (alive.expired()) co_return;
  // Cleared just before the retry, which would otherwise return at its first check.
  self->isRewardedVideoPreloading_ = false;
  self->PreloadRewardedVideo();
}

// Banner.

void AdsManager::SetBannerSetting(BannerPosition position, Color color) {
  // Only stored: a banner already on screen keeps its look, and the next ShowBannerNow uses the
  // new values.
  bannerSetting_.BannerPosition = position;
  bannerSetting_.BannerBgColor = color;
}

void AdsManager::DisplayBanner() {
  doesAppWantToDisplayBanner_ = true;
  EvaluateBanner();
}

void AdsManager::HideBanner() {
  doesAppWantToDisplayBanner_ = false;
  EvaluateBanner();
}

bool AdsManager::IsBannerDisplayed() {
  return !bannerName_.empty() && facade_.IsBannerDisplayed(bannerName_);
}

// The single place where the app's wish, the strategy and the kit's state are weighed; it runs
// again whenever one of them may have changed. Before the kit is ready it only notes the wish:
// DisplayBanner sets the waiting mark if the strategy agrees, a later HideBanner clears it, and
// PreloadAds acts on what is left. Repeated calls do nothing when the banner is already as wanted.
void AdsManager::EvaluateBanner() {
  const bool ready = facade_.IsKitInitialized && gdprPhaseDone_;
  if (strategy_.CanDisplayBanner() && doesAppWantToDisplayBanner_) {
    if (!ready) {
      displayBannerWaitingInit_ = true;
    } else if (!IsBannerDisplayed()) {
      ShowBannerNow();
    }
  } else if (!ready) {
    displayBannerWaitingInit_ = false;
  } else if (IsBannerDisplayed()) {
    HideBannerNow();
  }
}

void AdsManager::ShowBannerNow() {
  if (bannerName_.empty()) {
    // After refused settings the name is empty too, but Initialize has already reported that.
    if (configurationValid_) ManagerError("you try to display a placement with no setting : Banner");
    return;
  }
  std::weak_ptr<int> alive = alive_;
  facade_.DisplayBanner(bannerName_, bannerSetting_, [this, alive] {
    if (!alive.expired()) OnAdsDisplaying.Invoke(AdPlacementType::Banner);
  });
  // Sent right after the request with what the facade says at that moment; OnAdsDisplaying follows
  // from the callback once the ad is loaded.
  OnBannerDisplayStateChanged.Invoke(IsBannerDisplayed());
}

// Called only while a banner is displayed, so the name is not empty here.
void AdsManager::HideBannerNow() {
  facade_.HideBanner(bannerName_);
  OnBannerDisplayStateChanged.Invoke(IsBannerDisplayed());
}

void AdsManager::DisplayPublisherDebugger() {
  facade_.DisplayPublisherDebugger();
}

}  // namespace pellora
