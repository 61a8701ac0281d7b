/*
 * Listens for dependency reports and copies the composite's completed count into an animator
 * parameter. It keeps no count of its own: SetState reads the composite at the moment it runs,
 * directly or after the wait.
 */
#include "game/progression/CompositeGoalAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/CompositeGoal.h"

namespace pellora {

void CompositeGoalAnimator::Awake() {
  stateParameterHash = engine::Animator::StringToHash(stateParameterName);
  if (compositeGoal == nullptr || animator == nullptr) {
    engine::Log::Error("[CompositeGoalAnimator] " + gameObject().name() + " needs a composite goal and an animator");
    return;
  }
  composite = compositeGoal;
  engine::Ref<CompositeGoalAnimator> self(this);
  token = compositeGoal->OnDependencyGoalComplete.Add([self](IGoal&, bool isInitializing) {
    CompositeGoalAnimator* relay = self.Get();
    if (relay == nullptr) return;
    if (relay->delay <= 0 || isInitializing) {
      relay->SetState();
    } else {
      // Each report starts its own wait and none cancels another. With a delay of 1, reports at 0
      // s and 0.5 s write at 1 s and 1.5 s, and both writes already show the count of 2.
      relay->StartSequence(SetLater(relay, relay->delay));
    }
  });
}

void CompositeGoalAnimator::OnDestroy() {
  if (CompositeGoal* c = composite.Get()) c->OnDependencyGoalComplete.Remove(token);
}

engine::Sequence CompositeGoalAnimator::SetLater(CompositeGoalAnimator* self, float seconds) {
  co_await engine::Wait(seconds);
  self->SetState();
}

void CompositeGoalAnimator::SetState() {
  const CompositeGoal* c = composite.Get();
  if (c == nullptr || animator == nullptr) return;
  animator->SetInteger(stateParameterHash, c->GoalCompleteCount());
}

}  // namespace pellora
