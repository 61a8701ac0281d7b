// Completes when its delivery zone has received everything it asks for (or is restored as delivered).
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class ResourceGoalZone;

class ResourceGoal : public Goal {
 public:
  ResourceGoalZone* resourceGoalZone = nullptr;  // authored

  const char* GoalType() const override { return "ResourceGoal"; }
  ResourceGoalZone* Zone() const { return zone.Get(); }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  engine::Ref<ResourceGoalZone> zone;
  engine::EventToken token = 0;
};

}  // namespace pellora
