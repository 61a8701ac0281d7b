// The base of the components that act when one goal completes (a reward, an animation, the end of the
// world, a scenario). It subscribes the kind's OnGoalComplete to the goal when created and unsubscribes
// when destroyed. Each kind decides what it redoes while restoring (isInitializing): end states are
// shown again, rewards and animations are not.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/progression/IGoal.h"

namespace pellora {

class Goal;

class GoalReaction : public engine::Component {
 public:
  Goal* m_CompositeGoal = nullptr;  // authored: the goal listened to, of any kind

  virtual void OnGoalComplete(IGoal& goal, bool isInitializing) = 0;
  // The kind's name, for the traces.
  virtual const char* ReactionType() const = 0;

  // Every reaction's run, after it acted (the traces of the headless runner).
  static inline engine::Event<GoalReaction&, bool> OnAnyReaction;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Goal> goal;
  engine::EventToken token = 0;
};

}  // namespace pellora
