// The game's ads service (IGameAdsManager) over the ads kit: paces interstitials through the strategy,
// shows rewarded ads for the offers that ask, wants the banner, asks for consent again from the
// settings, and reports shown ads as analytics events ("interstitial_shown", "rewarded_shown").
//
// While a full-screen ad it asked for is on its way or on screen, the floating joystick is switched
// off; it is switched on again when the last of them has completed, however it ended.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/app/AdsStrategy.h"
#include "game/kits/ads/AdsKitFacade.h"
#include "game/kits/ads/IAdsGdprRender.h"
#include "game/kits/ads/IAdsManager.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IGameEventManager.h"

namespace pellora {

// One line of what happened to an ad the game asked for, for the trace.
struct AdTrace {
  std::string what;    // "requested", "refused", "shown", "rewarded", "closed", "failed"
  std::string format;  // "interstitial", "rewarded", "banner"
  std::string origin;  // the offer of a rewarded ad; the gap in seconds of an interstitial
  bool shown = false;  // "closed": the ad was shown and closed
};

class GameAdsManager final : public IGameAdsManager {
 public:
  static constexpr const char* kInterstitialPlacement = "interstitial";

  // All must outlive the manager.
  GameAdsManager(AdsKitFacade& adsKitFacade, IAdsManager& adsManager, AdsStrategy& adsStrategy,
                 IAdsGdprRender& adsGdprRender, IGameEventManager& gameEventManager);
  ~GameAdsManager() override;

  GdprStatus GetGdprStatus() const override { return adsKitFacade_.GetGdprStatus(); }
  void UnlockAds() override { adsStrategy_.SetAdsEnabled(true); }
  void ShowInterstitial(float timeBetweenFullScreenAds) override;
  void ShowRewarded(const std::string& origin, std::function<void(bool shown)> onComplete,
                    std::function<void()> onRewardReceived) override;
  bool IsRewardedVideoLoaded() const override { return adsManager_.IsRewardedVideoLoaded(); }
  void ShowBanner() override { adsManager_.DisplayBanner(); }
  void HideBanner() override { adsManager_.HideBanner(); }
  void AskGdprConsent() override;

  // Full-screen ads asked for and not yet completed.
  int adsInProgress() const { return adsInProgress_; }
  engine::Event<const AdTrace&> OnAdTrace;

 private:
  void JoystickOff();
  void JoystickOn();

  AdsKitFacade& adsKitFacade_;
  IAdsManager& adsManager_;
  AdsStrategy& adsStrategy_;
  IAdsGdprRender& adsGdprRender_;
  IGameEventManager& gameEventManager_;
  engine::EventToken availabilityToken_ = 0;
  engine::EventToken bannerToken_ = 0;
  int adsInProgress_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pellora
