// Builds and owns the SDK-specific objects of the ads kit (the consent holder, the SDK wrapper with its
// tracking layer, one adapter per format) and forwards the manager's calls to them by placement name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/MediationSdk.h"
#include "game/kits/ads/AdsKitSetting.h"
#include "game/kits/ads/APlacement.h"
#include "game/kits/ads/MaxBanner.h"
#include "game/kits/ads/MaxConsent.h"
#include "game/kits/ads/MaxInterstitial.h"
#include "game/kits/ads/MaxRewardedVideo.h"
#include "game/kits/ads/MaxWrapper.h"
#include "game/kits/events/DeviceManager.h"

namespace pellora {

class AAdsKitFacade {
 public:
  virtual ~AAdsKitFacade() = default;
  engine::Event<bool> AdsKitInitialized;
  bool IsKitInitialized = false;
};

class AdsKitFacade final : public AAdsKitFacade {
 public:
  // The SDK (and its liveness flag: it may go before the facade), the device and the event observer.
  AdsKitFacade(DeviceManager& deviceManager, EventObserver eventObserver, engine::platform::MediationSdk& sdk,
               std::shared_ptr<const bool> sdkAlive, TrackingRequestData trackingRequestData);
  ~AdsKitFacade() override;

  void Initialize(const AdsKitSetting* setting);
  void DisplayPublisherDebugger();
  bool ShouldDisplayConsent() const;
  GdprStatus GetGdprStatus() const;
  void GrantConsentGdpr();
  void RevokeConsentGdpr();
  bool IsBannerDisplayed(const std::string& name) const;
  void DisplayBanner(const std::string& name);
  void DisplayBanner(const std::string& name, const BannerSetting& setting, std::function<void()> adLoaded);
  void HideBanner(const std::string& name);
  void DestroyBanner(const std::string& name);
  void PreLoadInterstitial(const std::string& name, std::function<void()> adFailToLoad = {});
  bool IsInterstitialLoaded(const std::string& name) const;
  void TryToDisplayInterstitial(const std::string& name, std::function<void(bool)> adClosed);
  void PreLoadRewardedVideo(const std::string& name);
  void PreLoadRewardedVideo(const std::string& name, std::function<void()> adLoaded, std::function<void()> adFailToLoad);
  bool IsRewardedVideoLoaded(const std::string& name) const;
  void DisplayRewardedVideo(const std::string& name, std::function<void(bool)> adClosed,
                            std::function<void()> adReceivedReward);

  // Null until Initialize.
  MaxWrapper* Wrapper() const { return wrapper_.get(); }
  MaxConsent* Consent() const { return consent_.get(); }

 private:
  DeviceManager& deviceManager_;
  EventObserver eventObserver_;
  engine::platform::MediationSdk& sdk_;
  std::shared_ptr<const bool> sdkAlive_;
  TrackingRequestData trackingRequestData_;
  std::unique_ptr<MaxConsent> consent_;
  std::unique_ptr<MaxSetting> maxSetting_;
  std::unique_ptr<MaxWrapper> wrapper_;
  std::unique_ptr<MaxBanner> banner_;
  std::unique_ptr<MaxInterstitial> interstitial_;
  std::unique_ptr<MaxRewardedVideo> rewarded_;
};

}  // namespace pellora
