/*
 * Carries the game's ad requests to the ads kit and reports what became of them through OnAdTrace
 * and analytics. A full-screen request raises adsInProgress_ and switches the joystick off, and
 * its completion undoes both before anyone else is told. The callbacks hold a weak pointer to
 * alive_, which expires with the manager, so one that comes after its destruction returns without
 * touching it.
 */
#include "game/ui/GameAdsManager.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "game/player/VisualJoystick.h"

namespace pellora {

GameAdsManager::GameAdsManager(AdsKitFacade& adsKitFacade, IAdsManager& adsManager, AdsStrategy& adsStrategy,
                               IAdsGdprRender& adsGdprRender, IGameEventManager& gameEventManager)
    : adsKitFacade_(adsKitFacade),
      adsManager_(adsManager),
      adsStrategy_(adsStrategy),
      adsGdprRender_(adsGdprRender),
      gameEventManager_(gameEventManager) {
  adsManager_.SetBannerSetting(BannerPosition::Bottom, Color{0, 0, 0, 0});
  availabilityToken_ =
      adsManager_.OnRewardedVideoAvailabilityChanged.Add([this](bool available) { OnRewardedAvailable.Invoke(available); });
  bannerToken_ = adsManager_.OnAdsDisplaying.Add([this](AdPlacementType type) {
    if (type == AdPlacementType::Banner) OnAdTrace.Invoke(AdTrace{"shown", "banner", "", true});
  });
}

GameAdsManager::~GameAdsManager() {
  adsManager_.OnRewardedVideoAvailabilityChanged.Remove(availabilityToken_);
  adsManager_.OnAdsDisplaying.Remove(bannerToken_);
}

void GameAdsManager::JoystickOff() {
  // A count and not a flag, because ShowRewarded does not check for an ad in progress and two can
  // overlap. With two, the first completion takes it from 2 to 1 and the joystick stays off; the
  // second reaches 0 and turns it on.
  ++adsInProgress_;
  if (VisualJoystick* joystick = VisualJoystick::Instance()) joystick->Deactivate();
}

void GameAdsManager::JoystickOn() {
  if (adsInProgress_ > 0) --adsInProgress_;
  if (adsInProgress_ > 0) return;
  if (VisualJoystick* joystick = VisualJoystick::Instance()) joystick->Activate();
}

void GameAdsManager::ShowInterstitial(float timeBetweenFullScreenAds) {
  // Stored before the early returns, so the strategy gets the new gap even when no ad is asked
  // for.
  adsStrategy_.TimeBetweenFullScreenAds = timeBetweenFullScreenAds;
  // While a full-screen ad is on its way or on screen, the game does not ask for another.
  if (adsInProgress_ > 0) return;
  if (!adsStrategy_.ShouldDisplayInterstitial() || !adsKitFacade_.IsInterstitialLoaded(kInterstitialPlacement)) {
    return;
  }
  // Whole seconds for the trace: 29.6 becomes "30".
  const std::string gap = std::to_string(static_cast<int>(std::lround(timeBetweenFullScreenAds)));
  OnAdTrace.Invoke(AdTrace{"requested", "interstitial", gap, false});
  // Before the request, so that a completion arriving inside the call finds the count already
  // raised.
  JoystickOff();
  std::weak_ptr<int> alive = alive_;
  adsManager_.TryToDisplayInterstitial([this, alive, gap](bool shown) {
    if (alive.expired()) return;
    JoystickOn();
    OnAdTrace.Invoke(AdTrace{"closed", "interstitial", gap, shown});
    if (shown) gameEventManager_.TrackEvent("interstitial_shown", {{"count", std::int32_t{1}}});
  });
}

void GameAdsManager::ShowRewarded(const std::string& origin, std::function<void(bool shown)> onComplete,
                                  std::function<void()> onRewardReceived) {
  OnAdTrace.Invoke(AdTrace{"requested", "rewarded", origin, false});
  JoystickOff();
  std::weak_ptr<int> alive = alive_;
  adsManager_.DisplayRewardedVideo(
      [this, alive, origin, onComplete = std::move(onComplete)](bool shown) {
        if (alive.expired()) return;
        JoystickOn();
        OnAdTrace.Invoke(AdTrace{"closed", "rewarded", origin, shown});
        if (shown) {
          gameEventManager_.TrackEvent("rewarded_shown", {{"count", std::int32_t{1}}, {"origin", origin}});
        }
        // Last, so that the caller's code runs with this ad already off the count and may ask for
        // another.
        if (onComplete) onComplete(shown);
      },
      [this, alive, origin, onRewardReceived = std::move(onRewardReceived)] {
        if (alive.expired()) return;
        OnAdTrace.Invoke(AdTrace{"rewarded", "rewarded", origin, true});
        // The reward has its own callback, apart from completion; it leaves the count and the
        // joystick alone.
        if (onRewardReceived) onRewardReceived();
      });
}

void GameAdsManager::AskGdprConsent() {
  if (adsKitFacade_.GetGdprStatus() == GdprStatus::NOTCONCERNED) {
    engine::Log::Info("[GameAdsManager] Consent does not apply to this player; no dialog");
    return;
  }
  std::weak_ptr<int> alive = alive_;
  adsGdprRender_.DisplayGdpr([this, alive](bool accepted) {
    if (alive.expired()) return;
    if (accepted) {
      adsKitFacade_.GrantConsentGdpr();
    } else {
      adsKitFacade_.RevokeConsentGdpr();
    }
  });
}

}  // namespace pellora
