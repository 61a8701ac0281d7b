// The composition root of the application scope, in the loading scene: builds the application-wide
// services by hand, in a fixed order, and binds each as a single instance in the application container,
// which owns them for the whole run.
//
// Bound so far: the device manager, the store of distribution, the time manager and the installation id.
// The analytics sender, its configuration, the game coordinator and the ads kit are bound here, in that
// order after the time manager, by the systems that bring them.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace pellora {

class MarketDistributionBehaviour;

class ProjectInstaller : public engine::Component {
 public:
  void InstallBindings(engine::di::Container& container);

  // Authored.
  std::string projectKey;
  std::string iosStoreId;
  MarketDistributionBehaviour* marketDistributionBehaviour = nullptr;  // required
  engine::Component* host = nullptr;  // runs the services' timed sequences; the installer itself when unset
};

}  // namespace pellora
