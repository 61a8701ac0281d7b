// What the two fill flights share (a station filled from a wagon, a wagon filled from a reservoir): one
// arc over the duration whose horizontal path follows the move curve towards a target read every frame,
// and whose height blends from the start height to the focus's current height, plus the authored arc.
// Only their transform overload flies; their position overload does nothing (they need their focus).
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Sequence.h"
#include "game/resources/ResourceAnimation.h"

namespace pellora {

class ResourceAnimationFill : public ResourceAnimation {
 public:
  // Authored.
  float m_MaxHeight = 0;
  engine::AnimationCurve m_HeightCurve;
  engine::AnimationCurve m_MoveCurve;
  glm::vec3 m_NextPos{0};  // scratch

  void PopParticles(CurrencySOImpl* currency, int count, float duration, const glm::vec3& position,
                    Callback endCallback) override;
  using ResourceAnimation::PopParticles;

 protected:
  // Starts the arcs of `count` icons from `start` to `target`, their height following `focus`.
  void LaunchArcs(CurrencySOImpl* currency, int count, float duration, glm::vec3 start, Followed focus,
                  Followed target, Callback endCallback);

 private:
  static engine::Sequence Flight(ResourceAnimationFill* self, engine::Ref<engine::GameObject> icon, glm::vec3 start,
                                 Followed focus, Followed target, float duration, Callback callback);
};

}  // namespace pellora
