// The composition root of the application scope, in the loading scene: builds the application-wide
// services by hand, in a fixed order, and binds each as a single instance in the application container,
// which owns them for the whole run.
//
// Bound: the device manager, the store of distribution, the time manager, the event sender, the event
// kit's configuration, the game coordinator, the installation id, and the ads kit (facade, strategy,
// consent renderer and manager).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace pellora {

class AdsGdprRender;
class MarketDistributionBehaviour;
class DeploymentSettings;

class ProjectInstaller : public engine::Component {
 public:
  void InstallBindings(engine::di::Container& container);

  // Authored.
  std::string projectKey;
  std::string iosStoreId;
  MarketDistributionBehaviour* marketDistributionBehaviour = nullptr;  // required
  engine::Component* host = nullptr;  // runs the services' timed sequences; the installer itself when unset
  const DeploymentSettings* deployment = nullptr;  // endpoints and keys; required
  AdsGdprRender* adsGdprRender = nullptr;          // the consent dialog; required
};

}  // namespace pellora
