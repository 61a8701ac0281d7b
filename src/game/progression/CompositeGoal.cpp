/*
 * Keeps a set of the ids of dependencies still to report and completes when a report leaves it
 * empty. OnAwake fills the set and subscribes to each dependency, and the header's counts are
 * derived from the set's size. With no dependencies nothing is subscribed, so no report ever
 * arrives to complete it.
 */
#include "game/progression/CompositeGoal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pellora {

void CompositeGoal::OnAwake() {
  // Unset links are left out, so that the counts shown match what can complete.
  const auto missing = std::remove(dependencyGoals.begin(), dependencyGoals.end(), nullptr);
  if (missing != dependencyGoals.end()) {
    engine::Log::Error("[CompositeGoal] " + gameObject().name() + " lists a goal that does not exist; it is left out");
    dependencyGoals.erase(missing, dependencyGoals.end());
  }
  engine::Ref<CompositeGoal> self(this);
  for (Goal* dependency : dependencyGoals) {
    pendingGoals.insert(dependency->GoalId());
    // The listed goal is captured because the id erased later must be the one inserted here, not
    // that of the goal passed by the event.
    engine::Ref<Goal> listed(dependency);
    const engine::EventToken token = dependency->OnGoalComplete().Add([self, listed](IGoal&, bool isInitializing) {
      CompositeGoal* composite = self.Get();
      Goal* goal = listed.Get();
      if (composite != nullptr && goal != nullptr) composite->OnDependencyComplete(*goal, isInitializing);
    });
    subscriptions.emplace_back(listed, token);
  }
}

void CompositeGoal::OnDestroy() {
  for (auto& [goal, token] : subscriptions) {
    if (Goal* g = goal.Get()) g->OnGoalComplete().Remove(token);
  }
  subscriptions.clear();
}

void CompositeGoal::OnDependencyComplete(Goal& dependency, bool isInitializing) {
  // Erased before the event is raised, so listeners that read GoalCompleteCount already see this
  // step: with 3 dependencies, the first report leaves 2 pending and they read 1. Erasing an id
  // that is already gone changes nothing.
  pendingGoals.erase(dependency.GoalId());
  OnDependencyGoalComplete.Invoke(dependency, isInitializing);
  engine::Log::Info("[CompositeGoal] Dependency Goal id=" + std::to_string(dependency.GoalId()) + " complete!");
  if (!pendingGoals.empty()) return;
  engine::Log::Info("[CompositeGoal] Composite Goal id=" + std::to_string(GoalId()) + " complete!");
  Complete(isInitializing);
}

}  // namespace pellora
