// The flight from the reservoir's start transform to a wagon (the focus), chasing it as it moves: one arc
// over the duration, its height blending from the start height to the focus's current height.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Sequence.h"
#include "game/resources/ResourceAnimation.h"

namespace pellora {

class ResourceAnimationFillTrain : public ResourceAnimation {
 public:
  // Authored.
  float m_MaxHeight = 0;
  engine::AnimationCurve m_HeightCurve;
  engine::AnimationCurve m_MoveCurve;
  engine::Transform* m_StartTransform = nullptr;  // this object's transform when not set
  glm::vec3 m_NextPos{0};  // scratch

  void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override;
  // Does nothing: this flight needs its focus.
  void PopParticles(CurrencySOImpl* currency, int count, float duration, const glm::vec3& position,
                    Callback endCallback) override;

 private:
  static engine::Sequence Flight(ResourceAnimationFillTrain* self, engine::Ref<engine::GameObject> icon, glm::vec3 start,
                                 Followed focus, Followed target, float duration, Callback callback);
};

}  // namespace pellora
