// The event kit's configuration, built once at launch by the application's composition root and handed
// to IEventSender::Initialize by the game coordinator: host, device, installation id, build kind,
// distribution, keys and endpoints. Keys and endpoints come from the deployment settings; the keys are
// secrets and nothing here logs them.
#pragma once

#include <memory>
#include <string>

#include "game/app/DeploymentSettings.h"
#include "game/kits/events/DeviceManager.h"
#include "game/kits/events/InstallationIdProvider.h"
#include "game/kits/events/MarketDistributionProvider.h"

namespace engine {
class Component;
}

namespace pellora {

class EventKitConfig {
 public:
  // Neither the host, the device manager nor the distribution provider may be null.
  static std::shared_ptr<const EventKitConfig> GetPrototypeConfig(
      engine::Component* mono, pellora::DeviceManager* deviceManager,
      MarketDistributionProvider* marketDistributionBehaviour, std::string prototypeKey,
      std::string iosStoreId, const DeploymentSettings& deployment);

  // The Android key when `android`, the iOS key otherwise; the distribution does not change the choice.
  static std::string ChooseAppKey(const DeploymentSettings& deployment, bool android, bool wwConfig);
  // The production collector when `prod`, the development one otherwise; the distribution does not
  // change the choice.
  static std::string GetEventURL(const DeploymentSettings& deployment, bool prod, bool wwConfig);

  engine::Component* Mono = nullptr;
  pellora::DeviceManager* DeviceManager = nullptr;
  std::shared_ptr<pellora::InstallationIdProvider> InstallationIdProvider;
  bool Prod = false;
  bool WwConfig = true;
  std::string PrototypeKey;
  std::string AttributionDevKey;
  std::string EventURL;
  std::string XAppKey;
  std::string IosAppId;
  // The session service's endpoints, read by the session that the game coordinator starts.
  std::string PingURLDevelopment;
  std::string PingURLProduction;
};

}  // namespace pellora
