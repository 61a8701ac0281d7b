// The ads kit's orchestrator: one placement per format, the game's strategy asked before every
// interstitial and banner, the consent phase, preloading, and a time-out on rewarded ads that are not
// ready. Before the SDK has answered and the consent phase is done, every display request fails at once
// and a banner wish is only remembered.
//
// Faults it survives: bad placement settings (logged; the launch goes on without ads), an SDK that never
// answers its initialisation (the launch goes on after kInitializeTimeoutSeconds), an ad that never
// reports its close (closed as not shown after kDisplayTimeoutSeconds), overlapping rewarded attempts
// (the older one completes with false). Every completion is called exactly once. Main thread only; its
// waits run on EventExecutor in unscaled time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Sequence.h"
#include "game/kits/ads/AdsKitFacade.h"
#include "game/kits/ads/AdsKitSetting.h"
#include "game/kits/ads/IAdsGdprRender.h"
#include "game/kits/ads/IAdsManager.h"
#include "game/kits/ads/IAdsStrategy.h"

namespace pellora {

class AdsManager final : public IAdsManager {
 public:
  static constexpr double RewardedVideoPreloadDelay = 2.0;
  static constexpr double kInitializeTimeoutSeconds = 15.0;
  static constexpr double kDisplayTimeoutSeconds = 180.0;
  // An interstitial that failed to load is asked for again after this (the game only asks for one that
  // is loaded, so without it a single failure would end interstitials for the run).
  static constexpr double kInterstitialRetrySeconds = 10.0;

  // All references must outlive the manager.
  AdsManager(AdsKitFacade& facade, std::shared_ptr<const AdsKitSetting> setting, IAdsStrategy& strategy,
             IAdsGdprRender& gdprRender, float timeoutRewarded);
  ~AdsManager() override;

  void Initialize(std::function<void()> completionCallback) override;
  void TryToDisplayInterstitial(std::function<void(bool shown)> completionCallback) override;
  void ForceDisplayInterstitial(std::function<void(bool shown)> completionCallback) override;
  void DisplayRewardedVideo(std::function<void(bool shown)> completionCallback,
                            std::function<void()> receivedRewardCallback) override;
  bool IsRewardedVideoLoaded() override;
  void SetBannerSetting(BannerPosition position, Color color) override;
  void DisplayBanner() override;
  void HideBanner() override;
  bool IsBannerDisplayed() override;
  void DisplayGdprIfNeeded(std::function<void()> completionCallback) override;
  void DisplayPublisherDebugger() override;

  bool gdprPhaseDone() const { return gdprPhaseDone_; }
  const std::string& interstitialPlacementName() const { return interstitialName_; }
  const std::string& rewardedPlacementName() const { return rewardedName_; }
  const std::string& bannerPlacementName() const { return bannerName_; }

 private:
  struct RewardedAttempt {
    std::function<void(bool)> completion;
    std::function<void()> reward;
    bool timedOut = false;
    bool done = false;
  };
  struct InterstitialAttempt {
    std::function<void(bool)> completion;
    bool done = false;
  };

  bool Ready() const;
  void ShowInterstitial(std::function<void(bool)> completion);
  void OnInterstitialClosed(const std::shared_ptr<InterstitialAttempt>& attempt, bool success);
  void PreloadAds();
  void PreloadRewardedVideo();
  void DisplayRewarded(const std::shared_ptr<RewardedAttempt>& attempt);
  void RewardedClose(bool success);
  static void Complete(const std::shared_ptr<RewardedAttempt>& attempt, bool success);
  void EvaluateBanner();
  void ShowBannerNow();
  void HideBannerNow();

  static engine::Sequence RewardedTimeout(std::weak_ptr<int> alive, AdsManager* self,
                                          std::shared_ptr<RewardedAttempt> attempt, double seconds);
  static engine::Sequence DelayedPreload(std::weak_ptr<int> alive, AdsManager* self);
  static engine::Sequence DelayedInterstitialPreload(std::weak_ptr<int> alive, AdsManager* self);
  void PreloadInterstitial();
  static engine::Sequence InitializeTimeout(std::weak_ptr<int> alive, AdsManager* self);
  static engine::Sequence InterstitialWatchdog(std::weak_ptr<int> alive, AdsManager* self,
                                               std::shared_ptr<InterstitialAttempt> attempt);
  static engine::Sequence RewardedWatchdog(std::weak_ptr<int> alive, AdsManager* self,
                                           std::shared_ptr<RewardedAttempt> attempt);

  AdsKitFacade& facade_;
  std::shared_ptr<const AdsKitSetting> setting_;
  IAdsStrategy& strategy_;
  IAdsGdprRender& gdprRender_;
  float timeoutRewarded_;

  std::string interstitialName_;
  std::string rewardedName_;
  std::string bannerName_;
  BannerSetting bannerSetting_;
  bool configurationValid_ = false;
  bool displayBannerWaitingInit_ = false;
  bool doesAppWantToDisplayBanner_ = false;
  bool gdprPhaseDone_ = false;
  bool isRewardedVideoPreloading_ = false;
  std::function<void()> initializeCompletion_;
  std::shared_ptr<RewardedAttempt> rewardedAttempt_;
  engine::SequenceHandle timeoutSequence_;
  engine::SequenceHandle delayedPreloadSequence_;
  engine::SequenceHandle delayedInterstitialSequence_;
  engine::SequenceHandle initializeTimeoutSequence_;
  engine::EventToken strategyToken_ = 0;
  engine::EventToken kitInitializedToken_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pellora
