// A goal that waits for another and then for the player: once the wrapped goal has completed in play,
// the player walking into this object's trigger volume completes it; a wrapped goal restored at load
// completes it at once. It reports the wrapped goal in its event and turns its collider off when done.
#pragma once

#include "game/progression/Goal.h"

namespace engine {
class Collider;
}

namespace pellora {

class GoalDependentTriggerZone : public Goal {
 public:
  Goal* goal = nullptr;  // authored

  const char* GoalType() const override { return "GoalDependentTriggerZone"; }
  bool IsWaitingForPlayer() const { return goalComplete && !done; }
  bool IsDone() const { return done; }

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnWrappedGoalComplete(bool isInitializing);
  void Finish(bool isInitializing);

  engine::Collider* collider = nullptr;
  engine::Ref<Goal> wrapped;
  engine::EventToken token = 0;
  bool goalComplete = false;
  bool done = false;
};

}  // namespace pellora
