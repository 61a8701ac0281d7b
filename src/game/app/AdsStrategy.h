// The game's pacing of ads: ads are enabled for this install once the first train circuit exists (kept
// across launches under "ads_unlocked"); full-screen ads keep a minimum gap, counted in unscaled time
// from launch, from enabling, and from every interstitial or rewarded ad that was shown; the banner shows
// while ads are enabled. The composition root hands one strategy to the ads kit and to the game scene.
#pragma once

#include "game/kits/ads/IAdsStrategy.h"

namespace pellora {

class AdsStrategy final : public IAdsStrategy {
 public:
  static constexpr const char* AdsUnlockedPlayerPrefsKey = "ads_unlocked";
  static constexpr float kDefaultTimeBetweenFullScreenAds = 60.0f;

  AdsStrategy();

  bool ShouldDisplayInterstitial() override;
  void NotifyAdsDisplayed() override;
  bool CanDisplayBanner() override { return enableAds_; }
  void SetAdsEnabled(bool enabled);

  float TimeBetweenFullScreenAds = kDefaultTimeBetweenFullScreenAds;
  bool enableAds() const { return enableAds_; }
  double lastDisplay() const { return lastDisplay_; }

 private:
  bool enableAds_ = false;
  double lastDisplay_ = 0;
};

}  // namespace pellora
