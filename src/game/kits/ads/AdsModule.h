// Builds the ads kit as the composition root needs it: the facade over the mediation SDK and the
// manager over the facade, with the game's strategy and consent renderer.
#pragma once

#include <memory>

#include "engine/platform/MediationSdk.h"
#include "game/kits/ads/AdsKitFacade.h"
#include "game/kits/ads/AdsManager.h"

namespace pellora {

struct AdsModule {
  struct Kit {
    std::unique_ptr<AdsKitFacade> facade;
    std::unique_ptr<AdsManager> manager;
  };
  static Kit CreateAdsManager(DeviceManager& deviceManager, EventObserver eventObserver,
                              std::shared_ptr<const AdsKitSetting> adsKitSetting, IAdsStrategy& adsStrategy,
                              IAdsGdprRender& gdprRender, float timeoutRewarded,
                              engine::platform::MediationSdk& sdk, std::shared_ptr<const bool> sdkAlive,
                              TrackingRequestData trackingRequestData);
};

}  // namespace pellora
