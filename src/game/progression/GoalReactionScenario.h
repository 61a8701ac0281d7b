// Plays a scenario whenever its goal completes: its steps in play, its end state while restoring.
#pragma once

#include "game/progression/GoalReaction.h"

namespace pellora {

class Scenario;

class GoalReactionScenario : public GoalReaction {
 public:
  Scenario* m_Scenario = nullptr;  // authored

  void OnGoalComplete(IGoal& goal, bool isInitializing) override;
  const char* ReactionType() const override { return "GoalReactionScenario"; }
};

}  // namespace pellora
