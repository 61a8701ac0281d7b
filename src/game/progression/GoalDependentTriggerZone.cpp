/*
 * Moves through two flags: goalComplete once the wrapped goal has reported, done once this goal
 * has finished. In play the first is set by the event and the second by the player's entry, while
 * a restored report goes straight to Finish.
 */
#include "game/progression/GoalDependentTriggerZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace pellora {

void GoalDependentTriggerZone::OnAwake() {
  collider = GetComponent<engine::Collider>();
  if (collider == nullptr) {
    engine::Log::Error("[GoalDependentTriggerZone] " + gameObject().name() +
                       " has no trigger volume; it completes only when restored");
  }
  if (goal == nullptr) {
    engine::Log::Error("[GoalDependentTriggerZone] " + gameObject().name() + " waits for no goal; it never completes");
    return;
  }
  wrapped = goal;
  engine::Ref<GoalDependentTriggerZone> self(this);
  token = goal->OnGoalComplete().Add([self](IGoal&, bool isInitializing) {
    if (GoalDependentTriggerZone* zone = self.Get()) zone->OnWrappedGoalComplete(isInitializing);
  });
}

void GoalDependentTriggerZone::OnDestroy() {
  if (Goal* g = wrapped.Get()) g->OnGoalComplete().Remove(token);
}

void GoalDependentTriggerZone::OnWrappedGoalComplete(bool isInitializing) {
  if (isInitializing) {
    Finish(true);
    return;
  }
  goalComplete = true;
}

void GoalDependentTriggerZone::OnTriggerEnter(engine::Collider& other) {
  // Entries before the wrapped goal completes are ignored, and done blocks a second completion
  // from the trigger.
  if (!goalComplete || done || !other.CompareTag("Player")) return;
  Finish(false);
}

void GoalDependentTriggerZone::Finish(bool isInitializing) {
  goalComplete = true;
  // The flags are set and the collider is disabled before Complete, so listeners find IsDone true
  // and IsWaitingForPlayer false.
  done = true;
  if (collider != nullptr) collider->SetEnabled(false);
  Goal* reported = wrapped.Get();
  if (reported != nullptr) Complete(*reported, isInitializing);
  else Complete(isInitializing);
}

}  // namespace pellora
