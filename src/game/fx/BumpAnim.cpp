/*
 * Runs the pulse as a sequence that writes the reference's scale once a frame, with pulsing_
 * guarding it from Play until the sequence ends or the object is disabled.
 */
#include "game/fx/BumpAnim.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pellora {

void BumpAnim::Awake() {
  if (m_Reference == nullptr) m_Reference = &transform();
}

void BumpAnim::SetUniformScale(float s) { m_Reference->SetLocalScale(glm::vec3(s)); }

void BumpAnim::Play() {
  if (!gameObject().activeInHierarchy() || pulsing_) return;
  if (m_Reference == nullptr) m_Reference = &transform();
  pulsing_ = true;
  pulse_ = StartSequence(Pulse(this));
}

// A pulse cut off midway would leave the object enlarged and pulsing_ set, and Play would then
// ignore every later call.
void BumpAnim::OnDisable() {
  if (!pulsing_) return;
  pulsing_ = false;
  pulse_.Stop();
  pulse_ = {};
  SetUniformScale(m_ScaleRange.x);
}

engine::Sequence BumpAnim::Pulse(BumpAnim* self) {
  const float half = self->m_Duration * 0.5f;
  const float rest = self->m_ScaleRange.x;
  const float peak = self->m_ScaleRange.y;
  float elapsed = 0;
  while (elapsed < half) {
    // With the default fields, elapsed 0.05 of a half of 0.1 gives a curve value of 0.5 and a
    // scale of 1.1.
    self->SetUniformScale(rest + (peak - rest) * std::clamp(self->m_ScaleUp.Evaluate(elapsed / half), 0.0f, 1.0f));
    elapsed += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  self->SetUniformScale(peak);
  elapsed = 0;
  while (elapsed < half) {
    self->SetUniformScale(peak + (rest - peak) * std::clamp(self->m_ScaleDown.Evaluate(elapsed / half), 0.0f, 1.0f));
    elapsed += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  self->SetUniformScale(rest);
  self->pulsing_ = false;
  self->pulse_ = {};
}

}  // namespace pellora
