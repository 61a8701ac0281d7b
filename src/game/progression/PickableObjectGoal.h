// Completes when an object is dropped into its slot; the slot restores itself (and reports the drop again
// while restoring), so the goal saves nothing.
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class PickableObjectSlot;

class PickableObjectGoal : public Goal {
 public:
  PickableObjectSlot* slot = nullptr;  // authored

  const char* GoalType() const override { return "PickableObjectGoal"; }
  PickableObjectSlot* Slot() const { return watched.Get(); }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  engine::Ref<PickableObjectSlot> watched;
  engine::EventToken token = 0;
};

}  // namespace pellora
