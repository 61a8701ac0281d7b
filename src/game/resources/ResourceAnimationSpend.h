// The flight of a payment: icons pop up from the payer (the focus) and are drawn to the end transform,
// on the same path as the chop flight with a pop radius of 4. Only the transform overload flies.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "game/resources/ResourceAnimation.h"

namespace pellora {

class ResourceAnimationSpend : public ResourceAnimation {
 public:
  static constexpr float PopRadius = 4;

  // Authored.
  engine::AnimationCurve m_CurveUp;
  engine::AnimationCurve m_CurveMove;
  engine::AnimationCurve m_CurveDown;
  engine::Transform* m_EndTransform = nullptr;  // this object's transform when not set
  float m_UpOffset = 0;
  glm::vec3 m_NextPos{0};  // scratch

  void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override;
  // Does nothing: a spend flight needs the payer.
  void PopParticles(CurrencySOImpl* currency, int count, float duration, const glm::vec3& position,
                    Callback endCallback) override;
};

}  // namespace pellora
