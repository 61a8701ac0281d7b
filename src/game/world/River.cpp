/*
 * Moves a completion percentage over time and turns it into one fill weight per segment, using the
 * share of the strip that Awake computes.
 */
#include "game/world/River.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/world/RiverElement.h"

namespace pellora {

void River::Awake() {
  completionStep = elements.empty() ? 100.0f : 100.0f / static_cast<float>(elements.size());
}

void River::Flow(bool isInitializing) {
  if (isInitializing) {
    completion = 100;
    UpdateElements();
    return;
  }
  // A filling already under way is stopped first, or two would advance completion at double speed.
  StopAllSequences();
  filling = StartSequence(Filling(this, true));
}

bool River::InvokeOperation(const std::string& name) {
  if (name == "Flow") {
    Flow(false);
    return true;
  }
  return false;
}

engine::Sequence River::Filling(River* self, bool onOff) {
  for (;;) {
    co_await engine::NextFrame();
    self->completion += (onOff ? 1.0f : -1.0f) * self->completionSpeed * engine::Time::DeltaTime();
    const bool done = self->completion <= 0 || self->completion >= 100;
    self->completion = std::clamp(self->completion, 0.0f, 100.0f);
    self->UpdateElements();
    if (done) co_return;
  }
}

void River::UpdateElements() {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i] == nullptr) continue;
    float weight = 0;
    // Needed when blending exceeds the step: with 20 segments the step is 5, and segment 1 would
    // show 20 at completion 0.
    if (completion != 0) {
      const float index = static_cast<float>(i);
      // With 4 segments and blending 6, segment 1 fills from completion 19 to 44, while segment 0
      // is full at 25.
      const float t = (completion - completionStep * index + blending * index) / completionStep;
      weight = std::clamp(t, 0.0f, 1.0f) * 100.0f;
    }
    elements[i]->SetBlendShapeWeight(weight);
  }
}

}  // namespace pellora
