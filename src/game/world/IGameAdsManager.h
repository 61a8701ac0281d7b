// The game's wish to show ads, as far as the world and the launcher need it: an interstitial with a
// minimum spacing between full-screen ads, and the banner. The ads strategy implements it (and adds the
// rewarded ads and consent); until it is bound, NullGameAdsManager shows nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace pellora {

class IGameAdsManager {
 public:
  virtual ~IGameAdsManager() = default;
  virtual void ShowInterstitial(float timeBetweenFullScreenAds) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  // Enables ads for good (the first train circuit does). Without an ads strategy: nothing.
  virtual void UnlockAds() {}
  // A rewarded ad for the offer named `origin`; `onComplete(shown)` and `onRewardReceived()` may be empty.
  // Without an ads strategy no ad is shown: the completion is told so at once and nothing is rewarded.
  virtual void ShowRewarded(const std::string& /*origin*/, std::function<void(bool)> onComplete,
                            std::function<void()> /*onRewardReceived*/) {
    if (onComplete) onComplete(false);
  }
  virtual bool IsRewardedVideoLoaded() const { return false; }
  // Raised when a rewarded ad becomes ready or stops being so.
  engine::Event<bool> OnRewardedAvailable;
};

}  // namespace pellora
