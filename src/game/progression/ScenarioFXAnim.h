// Plays an appearance animation from a scenario (a bridge growing into place); restoring samples its end.
#pragma once

#include "game/fx/FXAnim.h"
#include "game/progression/ScenarioEvent.h"

namespace pellora {

class ScenarioFXAnim : public ScenarioEvent {
 public:
  FXAnim* m_FXAnim = nullptr;

  void Play() override {
    if (m_FXAnim != nullptr) m_FXAnim->Play();
  }
  void Stop() override {
    if (m_FXAnim != nullptr) m_FXAnim->Stop();
  }
  void End() override {
    if (m_FXAnim != nullptr) m_FXAnim->Sample(1.0f);
  }
  const char* StepKind() const override { return "ScenarioFXAnim"; }
};

}  // namespace pellora
