// A two-phase scale pulse (rest -> peak -> rest), used when resources land on a zone's label or a station
// display. A pulse never restarts or queues: Play during a pulse is ignored.
#pragma once

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Transform;
}

namespace pellora {

class BumpAnim : public engine::Component {
 public:
  engine::Transform* m_Reference = nullptr;  // its own transform when not set
  glm::vec2 m_ScaleRange{1, 1.2f};           // x: rest scale, y: peak scale (uniform)
  float m_Duration = 0.2f;                   // the whole pulse: half rising, half falling
  engine::AnimationCurve m_ScaleUp = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve m_ScaleDown = engine::AnimationCurve::Linear(0, 0, 1, 1);

  void Awake() override;
  void OnDisable() override;

  void Play();
  bool IsPulsing() const { return pulsing_; }

 private:
  static engine::Sequence Pulse(BumpAnim* self);
  void SetUniformScale(float s);

  engine::SequenceHandle pulse_;
  // Kept apart from the handle: deactivating the object ends the sequence before OnDisable runs.
  bool pulsing_ = false;
};

}  // namespace pellora
