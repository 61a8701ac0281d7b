/*
 * Connects a goal's completion to the virtual OnGoalComplete of the concrete kind, then announces
 * the run to global watchers. A kind that overrides Awake or OnDestroy must call these versions to
 * keep the subscription and its removal.
 */
#include "game/progression/GoalReaction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/Goal.h"

namespace pellora {

void GoalReaction::Awake() {
  if (m_CompositeGoal == nullptr) {
    engine::Log::Error(std::string("[") + ReactionType() + "] " + gameObject().name() +
                       " listens to no goal; it never reacts");
    return;
  }
  goal = m_CompositeGoal;
  engine::Ref<GoalReaction> self(this);
  token = m_CompositeGoal->OnGoalComplete().Add([self](IGoal& completed, bool isInitializing) {
    GoalReaction* reaction = self.Get();
    if (reaction == nullptr) return;
    reaction->OnGoalComplete(completed, isInitializing);
    OnAnyReaction.Invoke(*reaction, isInitializing);
  });
}

void GoalReaction::OnDestroy() {
  if (Goal* g = goal.Get()) g->OnGoalComplete().Remove(token);
}

}  // namespace pellora
