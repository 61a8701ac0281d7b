// Counts and traces what the scenarios do in a run: each scenario played ("scenario", live or restoring),
// each of its steps ("scenarioStep", with its kind and the flag), and each event zone paid
// ("eventZonePaid"). Part of the play recorder, which writes its trace lines.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace pellora::app {

class ScenarioRecorder {
 public:
  using Writer = std::function<void(const std::string& kind, std::string fields)>;

  explicit ScenarioRecorder(Writer writer);
  ~ScenarioRecorder();
  ScenarioRecorder(const ScenarioRecorder&) = delete;
  ScenarioRecorder& operator=(const ScenarioRecorder&) = delete;

  // Scenarios played live (restored ones show their outcome and are not counted).
  int scenariosPlayed() const { return scenariosPlayed_; }
  int eventZonesPaid() const { return eventZonesPaid_; }

 private:
  Writer write_;
  engine::EventToken scenarioToken_{};
  engine::EventToken stepToken_{};
  engine::EventToken eventZoneToken_{};
  int scenariosPlayed_ = 0;
  int eventZonesPaid_ = 0;
};

}  // namespace pellora::app
