// The flight from a wagon (the focus) to the station's end transform: one arc over the duration, its
// height blending from the start height to the focus's current height, plus the authored arc.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Sequence.h"
#include "game/resources/ResourceAnimation.h"

namespace pellora {

class ResourceAnimationFillStation : public ResourceAnimation {
 public:
  // Authored.
  float m_MaxHeight = 0;
  engine::AnimationCurve m_HeightCurve;
  engine::AnimationCurve m_MoveCurve;
  engine::Transform* m_EndTransform = nullptr;  // this object's transform when not set
  glm::vec3 m_NextPos{0};  // scratch

  void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override;
  // Does nothing: this flight needs its focus.
  void PopParticles(CurrencySOImpl* currency, int count, float duration, const glm::vec3& position,
                    Callback endCallback) override;

 private:
  static engine::Sequence Flight(ResourceAnimationFillStation* self, engine::Ref<engine::GameObject> icon, glm::vec3 start,
                                 Followed focus, Followed target, float duration, Callback callback);
};

}  // namespace pellora
