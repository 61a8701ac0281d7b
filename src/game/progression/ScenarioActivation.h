// Shows or hides objects (a repaired bridge, a sign): the same whether played, stopped or restored.
// Objects that no longer exist are skipped.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/progression/ScenarioEvent.h"

namespace pellora {

class ScenarioActivation : public ScenarioEvent {
 public:
  std::vector<engine::Ref<engine::GameObject>> m_Objects;
  bool m_Activate = true;

  void Play() override { Apply(); }
  void Stop() override { Apply(); }
  void End() override { Apply(); }
  const char* StepKind() const override { return "ScenarioActivation"; }

 private:
  void Apply() {
    for (const engine::Ref<engine::GameObject>& ref : m_Objects) {
      if (engine::GameObject* object = ref.Get()) object->SetActive(m_Activate);
    }
  }
};

}  // namespace pellora
