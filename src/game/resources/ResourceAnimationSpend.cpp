/*
 * Sends payment icons from the payer to an end transform by handing its own curves to the chop
 * flight, so a change to PopFlight changes both.
 */
#include "game/resources/ResourceAnimationSpend.h"

#include "game/resources/ResourceAnimationChop.h"

namespace pellora {

void ResourceAnimationSpend::PopParticles(CurrencySOImpl* currency, int count, float duration,
                                          engine::Transform* focus, Callback endCallback) {
  // Read once: icons keep this origin even if the payer walks on.
  const glm::vec3 start = (focus != nullptr ? *focus : transform()).position();
  const ResourceAnimationChop::PopPath path{&m_CurveUp, &m_CurveMove, &m_CurveDown, m_UpOffset, PopRadius, &m_NextPos};
  engine::Transform* end = m_EndTransform != nullptr ? m_EndTransform : &transform();
  Launch(
      currency, count,
      [this, &path, start, end, duration](engine::Ref<engine::GameObject> icon, Callback callback) {
        // False selects the followed end instead of the character and also keeps
        // OnAnyIconReachedCharacter from firing on arrival.
        StartSequence(ResourceAnimationChop::PopFlight(path, std::move(icon), start, false, Followed(end), duration,
                                                       std::move(callback)));
      },
      std::move(endCallback));
}

void ResourceAnimationSpend::PopParticles(CurrencySOImpl* /*currency*/, int /*count*/, float /*duration*/,
                                          const glm::vec3& /*position*/, Callback /*endCallback*/) {}

}  // namespace pellora
