/*
 * Builds the application's services as locals, each after those it takes pointers to, and binds
 * them in one block at the end. The device manager comes first because the distribution behaviour,
 * the event sender, the configuration and the ads kit receive it. Each required link is tested
 * before the first binding, so a missing one throws without leaving a half-filled container.
 */
#include "game/compose/ProjectInstaller.h"

#include <memory>

#include "game/app/DeploymentSettings.h"
#include "game/app/EventKitConfig.h"
#include "game/app/GameCoordinatorImpl.h"
#include "game/app/ProtoTimeManagerImpl.h"
#include "engine/core/Log.h"
#include "engine/platform/SimulatedMediationNetwork.h"
#include "game/app/AdsStrategy.h"
#include "game/app/AdsKitInstall.h"
#include "game/kits/ads/AdsGdprRender.h"
#include "game/kits/ads/AdsManager.h"
#include "game/kits/events/EventSender.h"
#include "game/kits/events/DeviceModule.h"
#include "game/kits/events/InstallationIdProvider.h"
#include "game/kits/events/MarketDistributionBehaviour.h"

namespace pellora {

void ProjectInstaller::InstallBindings(engine::di::Container& container) {
  if (marketDistributionBehaviour == nullptr) {
    throw engine::di::CompositionError("ProjectInstaller: marketDistributionBehaviour is not set");
  }
  if (deployment == nullptr) throw engine::di::CompositionError("ProjectInstaller: no deployment settings");
  engine::Component& sequenceHost = host != nullptr ? *host : *this;

  // 1. Device facts and the store of distribution.
  std::unique_ptr<DeviceManagerImpl> deviceManager = DeviceModule().ProvideDeviceManager();
  // Done before the configuration is made, which is handed this same behaviour. It receives a raw
  // pointer, so the device manager must stay alive while the behaviour uses it.
  marketDistributionBehaviour->Init(deviceManager.get());
  // 2. Play time.
  auto protoTimeManager = std::make_unique<ProtoTimeManagerImpl>(&sequenceHost);
  // 3. The analytics transport, and 4. its configuration.
  auto eventSender = std::make_unique<EventSender>(&sequenceHost, deviceManager.get());
  // Shared, because the coordinator receives it as well as the container; the scene's installer
  // later takes it with ResolveShared.
  std::shared_ptr<const EventKitConfig> eventKitConfig = EventKitConfig::GetPrototypeConfig(
      &sequenceHost, deviceManager.get(), marketDistributionBehaviour, projectKey, iosStoreId, *deployment);
  // 5. The game coordinator.
  auto gameCoordinator =
      std::make_unique<GameCoordinatorImpl>(protoTimeManager.get(), eventSender.get(), eventKitConfig);
  // 6. The installation id.
  auto installationIdProvider = std::make_unique<InstallationIdProvider>();
  // 7. The ads kit over the mediation SDK, with the game's strategy and the consent dialog.
  if (adsGdprRender == nullptr) throw engine::di::CompositionError("ProjectInstaller: adsGdprRender is not set");
  auto adsStrategy = std::make_unique<AdsStrategy>();
  // Returns two owned parts, the facade and the manager, which are bound separately below. The
  // other services are passed as references to objects still held by the locals; moving those
  // locals later does not move the objects.
  AdsModule::Kit adsKit = CreateAdsKit(runtime(), *deployment, *deviceManager, *eventSender,
                                       installationIdProvider->GetInstallationId(), *adsStrategy, *adsGdprRender);

  // 8. The bindings. The container destroys newest first: the coordinator goes before the sender it uses.

  container.BindOwned<DeviceManagerImpl, DeviceManager>(std::move(deviceManager));
  container.BindInstance<MarketDistributionBehaviour, MarketDistributionProvider>(
      *marketDistributionBehaviour);
  container.BindOwned<ProtoTimeManagerImpl, IProtoTimeManager>(std::move(protoTimeManager));
  container.BindOwned<EventSender, IEventSender>(std::move(eventSender));
  container.BindShared(eventKitConfig);
  container.BindOwned<GameCoordinatorImpl, IGameCoordinator>(std::move(gameCoordinator));
  container.BindOwned<InstallationIdProvider>(std::move(installationIdProvider));
  container.BindOwned<AdsKitFacade>(std::move(adsKit.facade));
  container.BindOwned<AdsStrategy, IAdsStrategy>(std::move(adsStrategy));
  container.BindInstance<AdsGdprRender, IAdsGdprRender>(*adsGdprRender);
  container.BindOwned<AdsManager, IAdsManager>(std::move(adsKit.manager));
}

}  // namespace pellora
