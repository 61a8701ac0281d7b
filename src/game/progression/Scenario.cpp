#include "game/progression/Scenario.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/progression/ScenarioDelay.h"
#include "game/progression/ScenarioEvent.h"

namespace pellora {

void Scenario::Awake() {
  CollectSteps();
}

void Scenario::CollectSteps() {
  m_ScenarioEvents.clear();
  engine::GameObject& root = m_ParentScenario != nullptr ? m_ParentScenario->gameObject() : gameObject();
  // Steps on objects that are still hidden belong to the scenario too (it often shows them).
  root.GetComponentsInChildren(m_ScenarioEvents, true);
}

void Scenario::Play(bool isInitializing) {
  CollectSteps();
  OnAnyScenarioPlayed.Invoke(*this, isInitializing);
  if (isInitializing) {
    // The outcome at once: every step's end state in this frame, delays skipped.
    std::vector<engine::Ref<ScenarioEvent>> steps(m_ScenarioEvents.begin(), m_ScenarioEvents.end());
    for (const engine::Ref<ScenarioEvent>& ref : steps) {
      if (ScenarioEvent* step = ref.Get()) {
        step->End();
        ScenarioEvent::OnAnyStepPlayed.Invoke(*step, true);
      }
    }
    return;
  }
  std::vector<engine::Ref<ScenarioEvent>> steps(m_ScenarioEvents.begin(), m_ScenarioEvents.end());
  StartSequence(PlaySequence(std::move(steps)));
}

engine::Sequence Scenario::PlaySequence(std::vector<engine::Ref<ScenarioEvent>> steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ScenarioEvent* step = steps[i].Get();
    if (step == nullptr) continue;  // destroyed while the scenario waited
    if (step->GetTypeOf() == ScenarioDelay::TypeName) {
      const auto* delay = dynamic_cast<ScenarioDelay*>(step);
      const double seconds = delay != nullptr ? delay->m_DelayInSeconds : 0.0;
      ScenarioEvent::OnAnyStepPlayed.Invoke(*step, false);
      co_await engine::Wait(seconds);
      continue;
    }
    step->Play();
    ScenarioEvent::OnAnyStepPlayed.Invoke(*step, false);
  }
}

}  // namespace pellora
