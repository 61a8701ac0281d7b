// Fires an animator trigger when its goal completes in play; a restored world shows no animation.
#pragma once

#include <string>

#include "game/progression/GoalReaction.h"

namespace engine {
class Animator;
}

namespace pellora {

class GoalReactionAnimation : public GoalReaction {
 public:
  // Authored.
  engine::Animator* m_Animator = nullptr;
  std::string TriggerName;

  void OnGoalComplete(IGoal& goal, bool isInitializing) override;
  const char* ReactionType() const override { return "GoalReactionAnimation"; }
};

}  // namespace pellora
