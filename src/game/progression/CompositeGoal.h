// A goal made of others: it completes once every dependency has reported completion, and again whenever
// a dependency reports after that. Each dependency's report is also raised as OnDependencyGoalComplete,
// which the panels and animators that show a quest's progress count.
//
// A dependency counts by the goal listed here, whatever goal its event reports (a trigger zone reports
// the goal it waits for), so that any goal kind may be listed. A missing dependency is logged and left
// out.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "game/progression/Goal.h"

namespace pellora {

class CompositeGoal : public Goal {
 public:
  std::vector<Goal*> dependencyGoals;  // authored

  const char* GoalType() const override { return "CompositeGoal"; }

  int GoalCount() const { return static_cast<int>(dependencyGoals.size()); }
  int GoalCompleteCount() const { return GoalCount() - static_cast<int>(pendingGoals.size()); }
  bool IsComplete() const { return !dependencyGoals.empty() && pendingGoals.empty(); }

  engine::Event<IGoal&, bool> OnDependencyGoalComplete;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnDependencyComplete(Goal& dependency, bool isInitializing);

  std::set<std::int32_t> pendingGoals;
  std::vector<std::pair<engine::Ref<Goal>, engine::EventToken>> subscriptions;
};

}  // namespace pellora
