/*
 * Checks the one required link, then builds four services and binds them in the container. The
 * device manager comes first because the distribution behaviour is initialised with it.
 */
#include "game/app/ProjectInstaller.h"

#include <memory>

#include "game/app/ProtoTimeManagerImpl.h"
#include "game/kits/events/DeviceModule.h"
#include "game/kits/events/InstallationIdProvider.h"
#include "game/kits/events/MarketDistributionBehaviour.h"

namespace pellora {

void ProjectInstaller::InstallBindings(engine::di::Container& container) {
  // Thrown before anything is built or bound, so a failed install leaves the container as it was.
  if (marketDistributionBehaviour == nullptr) {
    throw engine::di::CompositionError("ProjectInstaller: marketDistributionBehaviour is not set");
  }
  engine::Component& sequenceHost = host != nullptr ? *host : *this;

  std::unique_ptr<DeviceManagerImpl> deviceManager = DeviceModule().ProvideDeviceManager();
  marketDistributionBehaviour->Init(deviceManager.get());
  auto protoTimeManager = std::make_unique<ProtoTimeManagerImpl>(&sequenceHost);
  auto installationIdProvider = std::make_unique<InstallationIdProvider>();

  // Moving the unique_ptr does not move the object, so the pointer given to Init above stays valid
  // under the container's ownership.
  container.BindOwned<DeviceManagerImpl, DeviceManager>(std::move(deviceManager));
  container.BindInstance<MarketDistributionBehaviour, MarketDistributionProvider>(
      *marketDistributionBehaviour);
  container.BindOwned<ProtoTimeManagerImpl, IProtoTimeManager>(std::move(protoTimeManager));
  container.BindOwned<InstallationIdProvider>(std::move(installationIdProvider));
}

}  // namespace pellora
