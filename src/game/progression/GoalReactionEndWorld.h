// Marks the current world as finished ("End_World_<id>" in the global store, written once) whenever its
// goal completes, in play or while restoring, so that the world selector lets the player on.
#pragma once

#include "engine/di/Container.h"
#include "game/progression/GoalReaction.h"

namespace pellora {

class GameDataManager;
class MapManager;

class GoalReactionEndWorld : public GoalReaction, public engine::di::Injectable {
 public:
  void Inject(const engine::di::Container& container) override;
  void OnGoalComplete(IGoal& goal, bool isInitializing) override;
  const char* ReactionType() const override { return "GoalReactionEndWorld"; }

 private:
  GameDataManager* gameDataManager = nullptr;
  MapManager* mapManager = nullptr;
};

}  // namespace pellora
