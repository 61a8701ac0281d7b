// The flight from the character to a place (an unlock zone, a goal zone): icons leave from around the
// character's pivot and arc, through a midpoint shifted sideways, to the given position.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Sequence.h"
#include "game/resources/ResourceAnimation.h"

namespace pellora {

class ResourceAnimationPlayerToTile : public ResourceAnimation {
 public:
  // Authored.
  float m_MaxHeight = 0;
  engine::AnimationCurve m_HeightCurve;
  engine::AnimationCurve m_MoveCurve;
  glm::vec3 m_NextPos{0};  // scratch

  // Flies to the focus's position (the world origin without a focus).
  void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                    Callback endCallback) override;
  void PopParticles(CurrencySOImpl* currency, int count, float duration, const glm::vec3& position,
                    Callback endCallback) override;

 private:
  static engine::Sequence Flight(ResourceAnimationPlayerToTile* self, engine::Ref<engine::GameObject> icon,
                                 glm::vec3 target, float duration, Callback callback);
};

}  // namespace pellora
