/*
 * Collects its services in Inject and uses them in Start, so injection must come first; the phase
 * manager, the map manager and the ads manager are used unchecked, while a missing coordinator
 * merely skips the level start.
 */
#include "game/compose/GameLauncher.h"

#include "game/app/FSMManager.h"
#include "game/app/IGameCoordinator.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/MapManager.h"

namespace pellora {

void GameLauncher::Inject(const engine::di::Container& container) {
  gameCoordinator = container.TryResolve<IGameCoordinator>();
  mapManager = &container.Resolve<MapManager>();
  fsmManager = &container.Resolve<FSMManager>();
  gameAdsManager = &container.Resolve<IGameAdsManager>();
}

void GameLauncher::Start() {
  if (gameCoordinator != nullptr) gameCoordinator->StartLevel(0);
  fsmManager->ChangePhase(GamePhase::Game);
  mapManager->LoadCurrentWorld();
  gameAdsManager->ShowBanner();
}

}  // namespace pellora
