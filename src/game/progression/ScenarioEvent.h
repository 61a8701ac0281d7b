// One step of a scenario: a component placed under the scenario's root. The scenario calls Play during
// play and End when a world is restored (End puts the step's outcome at once); Stop is for callers that
// interrupt a step. A step that starts a longer effect runs it on its own: the scenario does not wait.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace pellora {

class ScenarioEvent : public engine::Component {
 public:
  // Virtual operations in their historical order.
  virtual void Play() {}
  virtual void Stop() {}
  virtual void End() = 0;
  // "DELAY" for a pause of the sequence; empty for every other step.
  virtual std::string GetTypeOf() const { return {}; }

  // The step's kind as authored ("ScenarioUnlockTiles" ...), for traces and logs.
  virtual const char* StepKind() const = 0;

  // Every step a scenario plays or ends, with the flag (what traces listen to).
  static inline engine::Event<ScenarioEvent&, bool> OnAnyStepPlayed;
};

}  // namespace pellora
