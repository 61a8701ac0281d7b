// Calls authored operations of other components: the start ones when played, the end ones when stopped
// or restored.
#pragma once

#include "engine/core/BoundCallbacks.h"
#include "game/progression/ScenarioEvent.h"

namespace pellora {

class ScenarioCallback : public ScenarioEvent {
 public:
  engine::BoundCallbacks startAction;
  engine::BoundCallbacks endAction;

  void Play() override { startAction.Invoke(); }
  void Stop() override { endAction.Invoke(); }
  void End() override { endAction.Invoke(); }
  const char* StepKind() const override { return "ScenarioCallback"; }
};

}  // namespace pellora
