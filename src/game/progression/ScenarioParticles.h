// Plays particle systems from a scenario (dust, sparkles); restoring leaves them playing only when
// m_PlayAtEnd says so (a fire that keeps burning), else stopped.
#pragma once

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/progression/ScenarioEvent.h"

namespace pellora {

class ScenarioParticles : public ScenarioEvent {
 public:
  bool m_PlayAtEnd = false;
  std::vector<engine::ParticleSystem*> m_ParticleSystems;

  void Play() override {
    for (engine::ParticleSystem* particles : m_ParticleSystems) {
      if (particles != nullptr) particles->Play();
    }
  }
  void Stop() override {
    for (engine::ParticleSystem* particles : m_ParticleSystems) {
      if (particles != nullptr) particles->Stop();
    }
  }
  void End() override {
    if (m_PlayAtEnd) {
      Play();
    } else {
      Stop();
    }
  }
  const char* StepKind() const override { return "ScenarioParticles"; }
};

}  // namespace pellora
