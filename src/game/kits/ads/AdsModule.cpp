/*
 * Wires the kit together in dependency order: the facade is built first, since the manager holds a
 * reference to it, and both are returned under one owner.
 */
#include "game/kits/ads/AdsModule.h"

#include <utility>

namespace pellora {

AdsModule::Kit AdsModule::CreateAdsManager(DeviceManager& deviceManager, EventObserver eventObserver,
                                           std::shared_ptr<const AdsKitSetting> adsKitSetting,
                                           IAdsStrategy& adsStrategy, IAdsGdprRender& gdprRender,
                                           float timeoutRewarded, engine::platform::MediationSdk& sdk,
                                           std::shared_ptr<const bool> sdkAlive,
                                           TrackingRequestData trackingRequestData) {
  Kit kit;
  kit.facade = std::make_unique<AdsKitFacade>(deviceManager, std::move(eventObserver), sdk, std::move(sdkAlive),
                                              std::move(trackingRequestData));
  // Returning the kit moves the pointers, not the facade itself, so this reference stays valid.
  // The manager is declared after the facade in Kit and is therefore destroyed before it.
  kit.manager = std::make_unique<AdsManager>(*kit.facade, std::move(adsKitSetting), adsStrategy, gdprRender,
                                             timeoutRewarded);
  return kit;
}

}  // namespace pellora
