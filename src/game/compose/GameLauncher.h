// Starts play when the game scene starts: level 0 for analytics, the Game phase, the current world, and
// the banner.
#pragma once

#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace pellora {

class FSMManager;
class IGameAdsManager;
class IGameCoordinator;
class MapManager;

class GameLauncher : public engine::Component, public engine::di::Injectable {
 public:
  void Inject(const engine::di::Container& container) override;

 protected:
  void Start() override;

 private:
  // Optional until the application scope binds the coordinator; every other service is required.
  IGameCoordinator* gameCoordinator = nullptr;
  MapManager* mapManager = nullptr;
  FSMManager* fsmManager = nullptr;
  IGameAdsManager* gameAdsManager = nullptr;
};

}  // namespace pellora
