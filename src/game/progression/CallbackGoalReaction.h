// Runs callbacks bound in content when a goal completes, passing its isInitializing flag on: at once
// while restoring or without a delay; otherwise after `delayInSeconds` of game time, a new completion
// restarting the wait (so a burst of completions runs them once).
#pragma once

#include "engine/core/BoundCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace pellora {

class Goal;

class CallbackGoalReaction : public engine::Component {
 public:
  // Authored.
  Goal* goal = nullptr;
  float delayInSeconds = 0;
  engine::BoundCallbacks action;

  void Awake() override;
  void OnDestroy() override;

  bool IsWaiting() const { return delayedSequence.IsRunning(); }

 private:
  void OnGoalComplete(bool isInitializing);
  static engine::Sequence InvokeLater(CallbackGoalReaction* self, float seconds);

  engine::Ref<Goal> watchedGoal;
  engine::EventToken token = 0;
  engine::SequenceHandle delayedSequence;
};

}  // namespace pellora
