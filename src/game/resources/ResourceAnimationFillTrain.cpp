/*
 * Picks the ends for a reservoir-to-wagon arc.
 */
#include "game/resources/ResourceAnimationFillTrain.h"

namespace pellora {

void ResourceAnimationFillTrain::PopParticles(CurrencySOImpl* currency, int count, float duration,
                                              engine::Transform* focus, Callback endCallback) {
  engine::Transform* to = focus != nullptr ? focus : &transform();
  const glm::vec3 start = (m_StartTransform != nullptr ? *m_StartTransform : transform()).position();
  // The start is fixed at launch; the wagon is both target and height, so the arc comes down onto
  // it.
  LaunchArcs(currency, count, duration, start, Followed(to), Followed(to), std::move(endCallback));
}

}  // namespace pellora
