/*
 * Subscribes to one goal and invokes the bound callbacks, either directly or through a sequence
 * that waits first. The sequence handle is kept so that a later delayed completion can replace the
 * one still waiting.
 */
#include "game/progression/CallbackGoalReaction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/Goal.h"

namespace pellora {

void CallbackGoalReaction::Awake() {
  if (goal == nullptr) {
    engine::Log::Error("[CallbackGoalReaction] " + gameObject().name() + " listens to no goal; it never reacts");
    return;
  }
  watchedGoal = goal;
  engine::Ref<CallbackGoalReaction> self(this);
  token = goal->OnGoalComplete().Add([self](IGoal&, bool isInitializing) {
    if (CallbackGoalReaction* reaction = self.Get()) reaction->OnGoalComplete(isInitializing);
  });
}

void CallbackGoalReaction::OnDestroy() {
  if (Goal* g = watchedGoal.Get()) g->OnGoalComplete().Remove(token);
}

void CallbackGoalReaction::OnGoalComplete(bool isInitializing) {
  if (isInitializing || delayInSeconds <= 0) {
    action.Invoke(isInitializing);
    return;
  }
  // Stopping the old wait comes first: with a delay of 2, completions at 0 s and 1 s invoke the
  // action once, at 3 s.
  delayedSequence.Stop();
  delayedSequence = StartSequence(InvokeLater(this, delayInSeconds));
}

engine::Sequence CallbackGoalReaction::InvokeLater(CallbackGoalReaction* self, float seconds) {
  co_await engine::Wait(seconds);
  self->action.Invoke(false);
}

}  // namespace pellora
