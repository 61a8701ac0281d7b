// The game's wish to show ads, as far as the world and the launcher need it: an interstitial with a
// minimum spacing between full-screen ads, and the banner. The ads strategy implements it (and adds the
// rewarded ads and consent); until it is bound, NullGameAdsManager shows nothing.
#pragma once

namespace pellora {

class IGameAdsManager {
 public:
  virtual ~IGameAdsManager() = default;
  virtual void ShowInterstitial(float timeBetweenFullScreenAds) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

}  // namespace pellora
