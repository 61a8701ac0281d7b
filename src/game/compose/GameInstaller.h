// The composition root of the game scene: builds the scene's services by hand, in a fixed order, and binds
// each as a single instance in the scene's container (a child of the application's), which then owns
// them. Scene components receive them by injection; the map manager keeps the container so that worlds
// and what is placed on them receive them too.
//
// It sits above every subsystem so that it can bind the real service of each: analytics go through the
// event kit of the application scope; the scene's object pools and camera profiles are authored scene
// objects bound by their links. Services of later systems (notifications, store review, powerups,
// popups) are bound here as they arrive; until the ads kit and haptics arrive the world sees their null
// stand-ins.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace pellora {

class AsyncJobExecutorBehaviour;
class BiomeInfoSo;
class CameraManager;
class CongratulationsView;
class CurrencySOImpl;
class LocalizationTable;
class PoolManager;
class PowerupManager;
class PowerupSpawner;
class PowerupUIManager;
class WorldData;

class GameInstaller : public engine::Component {
 public:
  // Binds into `container`, which must outlive every component of the scene.
  void InstallBindings(engine::di::Container& container);

  // Authored.
  std::vector<CurrencySOImpl*> currencies;
  float tileSize = 10;        // for the spatial index
  float radiusDetection = 5;  // for the spatial index
  std::vector<WorldData*> worlds;
  engine::Component* host = nullptr;  // runs the services' timed sequences; the installer itself when unset
  BiomeInfoSo* biomeInfoSo = nullptr;
  PoolManager* poolManager = nullptr;      // required: the scene's object pools
  CameraManager* cameraManager = nullptr;  // required: the scene's camera profiles
  AsyncJobExecutorBehaviour* asyncJobExecutorBehaviour = nullptr;  // one on the installer when unset
  LocalizationTable* localNotifLocalization = nullptr;  // the reminders' texts
  PowerupManager* powerupManager = nullptr;  // required: the timed boosts
  PowerupSpawner* powerupSpawner = nullptr;  // required: drops powerups after tool hits
  PowerupUIManager* powerupUIManager = nullptr;  // the powerup bar; without it no slot is shown
  CongratulationsView* congratulationsView = nullptr;  // the burst when a tile that deserves it opens
};

}  // namespace pellora
