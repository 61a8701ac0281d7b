// A pause of the scenario's sequence, in game time; skipped when a world is restored.
#pragma once

#include "game/progression/ScenarioEvent.h"

namespace pellora {

class ScenarioDelay : public ScenarioEvent {
 public:
  static constexpr const char* TypeName = "DELAY";

  float m_DelayInSeconds = 0;

  void End() override {}
  std::string GetTypeOf() const override { return TypeName; }
  const char* StepKind() const override { return "ScenarioDelay"; }
};

}  // namespace pellora
