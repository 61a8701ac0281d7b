/*
 * Checks the required scene links, builds the services as locals in dependency order, then moves
 * them into the container in that same order. Nothing is bound until the first group is complete,
 * so these services reach each other by reference or pointer, while application services such as
 * the event sender and the ads kit are resolved from the container. The sound manager is built
 * after the first bindings, since it resolves the map manager from there. Missing required links
 * throw; missing optional ones skip a binding, and some of them log a warning.
 */
#include "game/compose/GameInstaller.h"

#include <ctime>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceFeedback.h"
#include "engine/platform/LocalNotifications.h"
#include "game/device/AppReviewManager.h"
#include "game/device/HapticManager.h"
#include "game/device/LocalNotificationManager.h"
#include "game/kits/base/AsyncJobExecutorBehaviour.h"
#include "game/app/FSMManager.h"
#include "game/app/AdsStrategy.h"
#include "game/kits/ads/AdsKitFacade.h"
#include "game/kits/ads/IAdsGdprRender.h"
#include "game/kits/ads/IAdsManager.h"
#include "game/ui/CongratulationsView.h"
#include "game/ui/GameAdsManager.h"
#include "game/app/EventKitConfig.h"
#include "game/app/GameEventManager.h"
#include "game/app/IProtoTimeManager.h"
#include "game/kits/events/IEventSender.h"
#include "game/player/CameraManager.h"
#include "game/player/IPowerupSpawner.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupSpawner.h"
#include "game/powerups/PowerupUIManager.h"
#include "game/powerups/IPowerupUIManager.h"
#include "game/progression/SavedGoalFlags.h"
#include "game/resources/PoolManager.h"
#include "game/save/CurrencyManager.h"
#include "game/sound/SoundManager.h"
#include "game/world/BiomeInfoSo.h"
#include "game/world/GameDataManager.h"
#include "game/world/IHapticManager.h"
#include "game/world/MapManager.h"
#include "game/world/MappingManager.h"

namespace pellora {
namespace {

// The analytics events read the current world from the map manager.
class MapWorldId final : public ICurrentWorldIdProvider {
 public:
  // Holds a reference, so the map manager must outlive it; binding it after the map manager gives
  // that, as the container destroys newest first.
  explicit MapWorldId(const MapManager& mapManager) : mapManager_(mapManager) {}
  // Asks the map manager at each call and stores nothing, so a change of world shows in the next
  // event without any notification.
  std::int32_t GetCurrentWorldID() const override { return mapManager_.GetCurrentWorldID(); }

 private:
  const MapManager& mapManager_;
};

}  // namespace

void GameInstaller::InstallBindings(engine::di::Container& container) {
  // The required links are tested before anything is built or bound, so a scene with a missing
  // link fails with its name and leaves the container as it was.
  if (poolManager == nullptr) throw engine::di::CompositionError("GameInstaller: poolManager is not set");
  if (cameraManager == nullptr) throw engine::di::CompositionError("GameInstaller: cameraManager is not set");
  if (powerupManager == nullptr) throw engine::di::CompositionError("GameInstaller: powerupManager is not set");
  if (powerupSpawner == nullptr) throw engine::di::CompositionError("GameInstaller: powerupSpawner is not set");
  // Used twice below: the map manager takes the component itself, the sound manager its game
  // object.
  engine::Component& sequenceHost = host != nullptr ? *host : *this;

  // Moving these pointers into the container later changes their owner but not the objects'
  // addresses, so references taken between the services here stay valid after binding.
  auto gameDataManager = std::make_unique<GameDataManager>();
  auto currencyManager = std::make_unique<CurrencyManager>(currencies);
  auto mappingManager = std::make_unique<MappingManager>(tileSize, radiusDetection);
  auto hapticManager = std::make_unique<HapticManager>();
  auto mapManager =
      std::make_unique<MapManager>(container, *gameDataManager, *mappingManager, worlds, sequenceHost);
  auto worldId = std::make_unique<MapWorldId>(*mapManager);
  // Gets a raw pointer to the world id provider, which therefore has to be bound earlier than the
  // event manager to be destroyed after it.
  auto gameEventManager = std::make_unique<GameEventManager>(
      &container.Resolve<IProtoTimeManager>(), &container.Resolve<IEventSender>(),
      container.ResolveShared<const EventKitConfig>(), worldId.get());
  auto gameAdsManager = std::make_unique<GameAdsManager>(
      container.Resolve<AdsKitFacade>(), container.Resolve<IAdsManager>(), container.Resolve<AdsStrategy>(),
      container.Resolve<IAdsGdprRender>(), *gameEventManager);
  auto fsmManager = std::make_unique<FSMManager>();
  // The reminders and the store review, over the phone's services of the runtime.
  AsyncJobExecutor* jobs = asyncJobExecutorBehaviour;
  // The fallback executor is added to the installer's own game object and is not bound in the
  // container; the review platform below just refers to it.
  if (jobs == nullptr) jobs = gameObject().AddComponent<AsyncJobExecutorBehaviour>();
  auto& notifications = runtime().System<engine::platform::LocalNotifications>();
  auto notificationCenter = std::make_unique<PlatformNotificationCenterAndroid>(notifications);
  if (localNotifLocalization == nullptr) {
    engine::Log::Warning("[GameInstaller] No reminder texts are authored; the reminders show their keys");
  }
  // Constructing this already does its work: it may track an event, clears old notifications and
  // schedules new ones. The event manager and the notification center must therefore be usable by
  // now. The clock is read once, so the reminders count from the same instant.
  auto localNotificationManager = std::make_unique<LocalNotificationManager>(
      *gameEventManager, *notificationCenter, localNotifLocalization,
      static_cast<std::int64_t>(std::time(nullptr)));
  auto appReviewManager = std::make_unique<AppReviewManager>(std::make_unique<AppReviewPlatformAndroid>(
      *jobs, runtime().System<engine::platform::DeviceFeedback>()));

  // The container destroys what it owns newest first: the map manager goes before the stores it uses.
  container.BindOwned<GameDataManager>(std::move(gameDataManager));
  container.BindOwned<CurrencyManager>(std::move(currencyManager));
  container.BindOwned<MappingManager, IMappingManager>(std::move(mappingManager));
  container.BindOwned<HapticManager, IHapticManager>(std::move(hapticManager));
  // Keep it after the data and mapping managers: it holds references to both and has to be
  // destroyed before them.
  container.BindOwned<MapManager>(std::move(mapManager));
  container.BindOwned<MapWorldId>(std::move(worldId));
  container.BindOwned<GameEventManager, IGameEventManager>(std::move(gameEventManager));
  container.BindOwned<GameAdsManager, IGameAdsManager>(std::move(gameAdsManager));
  container.BindOwned<FSMManager>(std::move(fsmManager));
  // The center precedes the reminder manager, which keeps a reference to it.
  container.BindOwned<PlatformNotificationCenterAndroid, PlatformNotificationCenter>(std::move(notificationCenter));
  container.BindOwned<LocalNotificationManager>(std::move(localNotificationManager));
  container.BindOwned<AppReviewManager>(std::move(appReviewManager));
  // Instances are bound by reference: these objects belong to the scene, unlike the services moved
  // in above.
  container.BindInstance<PoolManager, IPoolManager>(*poolManager);
  container.BindInstance<CameraManager>(*cameraManager);
  container.BindInstance<PowerupManager>(*powerupManager);
  container.BindInstance<PowerupSpawner, IPowerupSpawner>(*powerupSpawner);
  // The local map manager pointer was emptied by the move above, so the object is fetched from the
  // container; this line must stay below its binding.
  container.BindOwned<SoundManager>(std::make_unique<SoundManager>(runtime().System<engine::audio::AudioOutput>(),
                                                                   &container.Resolve<MapManager>(), powerupManager,
                                                                   sequenceHost.gameObject()));
  // Left unbound when unset, so code that wants the powerup bar has to cope with its absence.
  if (powerupUIManager != nullptr) container.BindInstance<PowerupUIManager, IPowerupUIManager>(*powerupUIManager);
  // Runs once the services above are bound, so that they can be resolved from the container it is
  // given.
  InstallProgression(container);
  if (biomeInfoSo != nullptr) {
    container.BindInstance<BiomeInfoSo>(*biomeInfoSo);
  } else {
    engine::Log::Warning("[GameInstaller] No biome table is authored; offline earnings will have none");
  }
  if (congratulationsView != nullptr) {
    container.BindInstance<CongratulationsView>(*congratulationsView);
  } else {
    engine::Log::Warning(
        "[GameInstaller] No congratulations view is authored; opened tiles are not celebrated");
  }
}

}  // namespace pellora
