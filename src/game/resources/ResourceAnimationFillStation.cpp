/*
 * Picks the ends for a wagon-to-station arc.
 */
#include "game/resources/ResourceAnimationFillStation.h"

namespace pellora {

void ResourceAnimationFillStation::PopParticles(CurrencySOImpl* currency, int count, float duration,
                                                engine::Transform* focus, Callback endCallback) {
  engine::Transform* from = focus != nullptr ? focus : &transform();
  engine::Transform* end = m_EndTransform != nullptr ? m_EndTransform : &transform();
  // The wagon also sets the height, so the end transform's own height plays no part in the arc.
  LaunchArcs(currency, count, duration, from->position(), Followed(from), Followed(end), std::move(endCallback));
}

}  // namespace pellora
