/*
 * Assembles the ads kit from the deployment settings. CreateAdsKit configures the runtime's
 * simulated network, builds the setting from the publisher data and the list of GamePlacements,
 * and passes both to AdsModule with an observer that forwards the kit's events to the event
 * sender.
 */
#include "game/app/AdsKitInstall.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SimulatedMediationNetwork.h"

namespace pellora {

// All three placements are listed whatever the settings hold; the ids are passed on unchecked.
std::vector<AdPlacementSetting> GamePlacements(const DeploymentSettings& deployment) {
  return {
      {"banner", deployment.bannerAdUnit.android, deployment.bannerAdUnit.ios, AdPlacementType::Banner},
      {"interstitial", deployment.interstitialAdUnit.android, deployment.interstitialAdUnit.ios,
       AdPlacementType::Interstitial},
      {"rewarded", deployment.rewardedAdUnit.android, deployment.rewardedAdUnit.ios, AdPlacementType::RewardedVideo},
  };
}

AdsModule::Kit CreateAdsKit(engine::Runtime& runtime, const DeploymentSettings& deployment,
                            DeviceManager& deviceManager, IEventSender& eventSender, const std::string& installationId,
                            IAdsStrategy& adsStrategy, IAdsGdprRender& adsGdprRender) {
  auto& network = runtime.System<engine::platform::SimulatedMediationNetwork>();
  // Done ahead of the setting, so the network is configured even when the setting fails below.
  network.Configure(deployment.adsNetwork);

  // Stays null when building it throws std::invalid_argument. The null is passed on, so the caller
  // gets a kit either way.
  std::shared_ptr<const AdsKitSetting> setting;
  try {
    auto publisher = std::make_shared<MaxSetting>(
        installationId, kAdsAppId, deployment.adsSdkKey, /*devMode=*/false,
        engine::platform::Application::IsDevelopmentBuild() ? KitLogLevel::LOG : KitLogLevel::NONE);
    setting = std::make_shared<AdsKitSetting>(std::move(publisher), GamePlacements(deployment));
  } catch (const std::invalid_argument& e) {
    engine::Log::Error(std::string("[ProjectInstaller] The ads kit is not configured: ") + e.what() +
                       "; no ad will show");
  }
  // The kit's events go through the event kit once it is up; none is sent before.
  EventObserver observer = [&eventSender](const std::string& eventType, const std::string& value) {
    // Asked at each event, since the sender may become ready after the kit is built. It is
    // captured by reference and must outlive the observer.
    if (!eventSender.IsInitialized()) {
      engine::Log::Warning("[ProjectInstaller] The ads event " + eventType +
                           " came before the event kit was ready; it is dropped");
      return;
    }
    eventSender.SendEvent(eventType, value);
  };
  TrackingRequestData tracking{deployment.AdTrackingBaseUrl(false), deployment.AdTrackingBaseUrl(true)};
  return AdsModule::CreateAdsManager(deviceManager, std::move(observer), std::move(setting), adsStrategy,
                                     adsGdprRender, kTimeoutRewarded, network, network.AliveFlag(),
                                     std::move(tracking));
}

}  // namespace pellora
