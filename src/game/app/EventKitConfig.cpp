/*
 * Turns the deployment settings and the state of the running device into one configuration object,
 * handed out as const. The null check comes first because the steps after it call the device
 * manager and the distribution provider. The build kind and device target are worked out once
 * here, and the collector address and application key are picked from them, so later readers get
 * values that are already chosen.
 */
#include "game/app/EventKitConfig.h"

#include <utility>

#include "game/kits/base/Precondition.h"

namespace pellora {

std::string EventKitConfig::ChooseAppKey(const DeploymentSettings& deployment, bool android,
                                         bool /*wwConfig*/) {
  return deployment.AppKey(android);
}

std::string EventKitConfig::GetEventURL(const DeploymentSettings& deployment, bool prod, bool /*wwConfig*/) {
  return deployment.EventUrl(prod);
}

std::shared_ptr<const EventKitConfig> EventKitConfig::GetPrototypeConfig(
    engine::Component* mono, pellora::DeviceManager* deviceManager,
    MarketDistributionProvider* marketDistributionBehaviour, std::string prototypeKey, std::string iosStoreId,
    const DeploymentSettings& deployment) {
  Precondition::CheckNotNull("EventKitConfig", mono, deviceManager, marketDistributionBehaviour);
  auto config = std::make_shared<EventKitConfig>();
  config->Mono = mono;
  config->DeviceManager = deviceManager;
  // A release build run in the editor still counts as development, since both tests must be false
  // for production.
  config->Prod = !deviceManager->IsDevelopmentBuild() && !deviceManager->IsEditor();
  config->WwConfig = marketDistributionBehaviour->GetCountryDistribution() != CountryDistribution::China;
  const bool android = deviceManager->GetDeviceTarget() == DeviceTarget::Android;
  config->XAppKey = ChooseAppKey(deployment, android, config->WwConfig);
  config->EventURL = GetEventURL(deployment, config->Prod, config->WwConfig);
  config->InstallationIdProvider = std::make_shared<pellora::InstallationIdProvider>();
  config->PrototypeKey = std::move(prototypeKey);
  config->IosAppId = std::move(iosStoreId);
  config->AttributionDevKey = deployment.attributionKey;
  // Both addresses are copied, unlike EventURL, which Prod has already settled.
  config->PingURLDevelopment = deployment.PingUrl(false);
  config->PingURLProduction = deployment.PingUrl(true);
  return config;
}

}  // namespace pellora
