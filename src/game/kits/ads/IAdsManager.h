// The ads kit's manager as the game and the launch gate see it: initialise, ask for consent, then show
// interstitials (when the game's strategy allows), rewarded ads and the banner, and hear what happens to
// them through the events. AdsManager implements it.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "game/kits/ads/AdsTypes.h"

namespace pellora {

class IAdsManager {
 public:
  virtual ~IAdsManager() = default;

  engine::Event<bool> OnBannerDisplayStateChanged;
  // A loading indicator for rewarded ads that are not ready yet.
  engine::Event<bool> OnVisibilityLoaderChanged;
  engine::Event<AdPlacementType> OnAdsDisplaying;
  engine::Event<AdPlacementType, bool> OnAdsClosing;
  engine::Event<bool> OnRewardedVideoAvailabilityChanged;

  virtual void Initialize(std::function<void()> completionCallback) = 0;
  virtual void TryToDisplayInterstitial(std::function<void(bool shown)> completionCallback) = 0;
  // As TryToDisplayInterstitial without asking the strategy.
  virtual void ForceDisplayInterstitial(std::function<void(bool shown)> completionCallback) = 0;
  virtual void DisplayRewardedVideo(std::function<void(bool shown)> completionCallback,
                                    std::function<void()> receivedRewardCallback) = 0;
  virtual bool IsRewardedVideoLoaded() = 0;
  virtual void SetBannerSetting(BannerPosition position, Color color) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerDisplayed() = 0;
  virtual void DisplayGdprIfNeeded(std::function<void()> completionCallback) = 0;
  virtual void DisplayPublisherDebugger() = 0;
};

}  // namespace pellora
