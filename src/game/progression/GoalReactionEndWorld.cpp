/*
 * Passes the current world's id to the data manager at each completion. Both managers must be
 * injected first, since neither pointer is checked.
 */
#include "game/progression/GoalReactionEndWorld.h"

#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"

namespace pellora {

void GoalReactionEndWorld::Inject(const engine::di::Container& container) {
  gameDataManager = &container.Resolve<GameDataManager>();
  mapManager = &container.Resolve<MapManager>();
}

void GoalReactionEndWorld::OnGoalComplete(IGoal& /*goal*/, bool /*isInitializing*/) {
  gameDataManager->OnEndWorld(mapManager->GetCurrentWorldID());
}

}  // namespace pellora
