// Completes the first time the player walks into an interactable area, and remembers it under its tile
// ("<zone tag>_InteractableAreaGoalCompleted"): a completed area is switched off again as soon as it is
// activated after a restart, and completes with the activation's flag.
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class InteractableArea;

class InteractableAreaGoal : public Goal {
 public:
  static constexpr const char* KeySuffix = "_InteractableAreaGoalCompleted";

  InteractableArea* interactableArea = nullptr;  // authored

  const char* GoalType() const override { return "InteractableAreaGoal"; }
  bool HasBeenCompleted() const { return hasBeenCompleted; }
  InteractableArea* Area() const { return area.Get(); }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnAreaActivated(bool isInitializing);
  void OnAreaEntered();

  engine::Ref<InteractableArea> area;
  engine::EventToken activatedToken = 0;
  engine::EventToken enteredToken = 0;
  bool hasBeenCompleted = false;
};

}  // namespace pellora
