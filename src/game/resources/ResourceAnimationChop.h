// The flight played on every resource hit: icons pop up from the start point into a random spot above
// it, then are drawn to the character, chasing it if it moves. Both overloads ignore the focus and the
// position. The pop-and-attract path is shared with the spend flight.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Sequence.h"
#include "game/resources/ResourceAnimation.h"

namespace pellora {

class ResourceAnimationChop : public ResourceAnimation {
 public:
  // Authored.
  engine::AnimationCurve m_CurveUp;
  engine::AnimationCurve m_CurveMove;
  engine::AnimationCurve m_CurveDown;
  float m_Radius = 4;
  engine::Transform* m_StartTransform = nullptr;  // this object's transform when not set
  float m_UpOffset = 0;
  glm::vec3 m_NextPos{0};  // scratch: where the last flight step put its icon

  void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override;
  void PopParticles(CurrencySOImpl* currency, int count, float duration, const glm::vec3& position,
                    Callback endCallback) override;

  // What a pop-and-attract flight reads from its host; the host outlives its sequences.
  struct PopPath {
    const engine::AnimationCurve* curveUp;
    const engine::AnimationCurve* curveMove;
    const engine::AnimationCurve* curveDown;
    float upOffset;
    float radius;
    glm::vec3* nextPos;
  };
  // Rise for 0.75 of the duration, then 0.25 towards the target plus one unit up (the character's pivot
  // when `toCharacter`, else `target`), both re-read every frame; release the icon, wait a frame, call back.
  static engine::Sequence PopFlight(PopPath path, engine::Ref<engine::GameObject> icon, glm::vec3 start,
                                    bool toCharacter, Followed target, float duration, Callback callback);
};

}  // namespace pellora
