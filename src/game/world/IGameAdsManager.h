// The one service game code calls for ads: interstitials with a minimum spacing between full-screen ads,
// rewarded ads by the offer that asks for them, the banner, and the consent question. GameAdsManager
// implements it over the ads kit. The defaults show nothing (a rewarded ad completes at once as not
// shown), so that tests of a subsystem implement only what they watch.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/kits/ads/AdsTypes.h"

namespace pellora {

class IGameAdsManager {
 public:
  virtual ~IGameAdsManager() = default;
  virtual void ShowInterstitial(float timeBetweenFullScreenAds) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  // Enables ads for good (the first train circuit does).
  virtual void UnlockAds() {}
  // A rewarded ad for the offer named `origin` ("converter", "lootbag" ...). onComplete(true) once the ad
  // was shown and closed, whether or not it granted its reward; a failed or timed-out attempt calls only
  // onComplete(false). Either callback may be empty.
  virtual void ShowRewarded(const std::string& /*origin*/, std::function<void(bool)> onComplete,
                            std::function<void()> /*onRewardReceived*/) {
    if (onComplete) onComplete(false);
  }
  virtual bool IsRewardedVideoLoaded() const { return false; }
  // Raised when a rewarded ad becomes ready (true) or stops being so (false).
  engine::Event<bool> OnRewardedAvailable;
  // The player's advertising consent, and the dialog asked again from the settings.
  virtual GdprStatus GetGdprStatus() const { return GdprStatus::NOTCONCERNED; }
  virtual void AskGdprConsent() {}
};

}  // namespace pellora
