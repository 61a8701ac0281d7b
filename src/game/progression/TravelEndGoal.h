// Completes when its traveller ends its journey; the traveller restores itself at load (and reports its
// end again, restoring), so the goal saves nothing.
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class Traveller;

class TravelEndGoal : public Goal {
 public:
  Traveller* traveller = nullptr;  // authored

  const char* GoalType() const override { return "TravelEndGoal"; }
  Traveller* Target() const { return watched.Get(); }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Traveller> watched;
  engine::EventToken token = 0;
};

}  // namespace pellora
