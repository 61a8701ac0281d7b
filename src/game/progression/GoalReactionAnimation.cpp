/*
 * Sets the authored trigger on the animator; restored completions and a missing animator are
 * ignored.
 */
#include "game/progression/GoalReactionAnimation.h"

#include "engine/anim/Animator.h"

namespace pellora {

void GoalReactionAnimation::OnGoalComplete(IGoal& /*goal*/, bool isInitializing) {
  if (isInitializing || m_Animator == nullptr) return;
  m_Animator->SetTrigger(TriggerName);
}

}  // namespace pellora
