// A short scripted sequence authored as step components under one root: show objects, fire animations,
// play particles, release or walk a follower, open tiles, pause. Goals, paid unlock data, event zones and
// tile activations play it. Live, the steps run in hierarchy order (parents before children, each
// object's components in order) and a "DELAY" step pauses the sequence in game time; restoring, every
// step jumps to its end state in the same frame and delays are skipped. Nothing of it is saved: a
// restored world plays it again as initialising when its source reports again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/world/IScenario.h"

namespace engine {
class Transform;
}

namespace pellora {

class ScenarioEvent;

class Scenario : public IScenario {
 public:
  // Authored: the root whose steps form the scenario (none: this object).
  engine::Transform* m_ParentScenario = nullptr;

  // Recollects the steps and starts a sequence; several plays may run at once, each its own.
  void Play(bool isInitializing) override;

  // The steps found at the last collection, in hierarchy order.
  const std::vector<ScenarioEvent*>& ScenarioEvents() const { return m_ScenarioEvents; }

  // Every play, with its flag (what traces and the summary listen to).
  static inline engine::Event<Scenario&, bool> OnAnyScenarioPlayed;

 protected:
  void Awake() override;

 private:
  void CollectSteps();
  static engine::Sequence PlaySequence(std::vector<engine::Ref<ScenarioEvent>> steps);

  std::vector<ScenarioEvent*> m_ScenarioEvents;
};

}  // namespace pellora
