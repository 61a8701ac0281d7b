/*
 * Runs one arc coroutine per icon for the subclasses, which choose the start, the target and the
 * transform that sets the height, and pass them to LaunchArcs. Each flight recomputes its position
 * from the elapsed fraction every frame, so moving ends are followed without stored velocity.
 * m_NextPos is shared by all flights of the object and is valid only between its write and the
 * Place call after it.
 */
#include "game/resources/ResourceAnimationFill.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Time.h"

namespace pellora {

// The end callback is dropped uncalled, so nothing may wait on it here.
void ResourceAnimationFill::PopParticles(CurrencySOImpl* /*currency*/, int /*count*/, float /*duration*/,
                                         const glm::vec3& /*position*/, Callback /*endCallback*/) {}

void ResourceAnimationFill::LaunchArcs(CurrencySOImpl* currency, int count, float duration, glm::vec3 start,
                                       Followed focus, Followed target, Callback endCallback) {
  Launch(
      currency, count,
      [this, start, focus, target, duration](engine::Ref<engine::GameObject> icon, Callback callback) {
        StartSequence(Flight(this, std::move(icon), start, focus, target, duration, std::move(callback)));
      },
      std::move(endCallback));
}

engine::Sequence ResourceAnimationFill::Flight(ResourceAnimationFill* self,
                                                      engine::Ref<engine::GameObject> icon, glm::vec3 start,
                                                      Followed focus, Followed target, float duration,
                                                      Callback callback) {
  const glm::quat startRotation = RandomRotation();
  const glm::quat endRotation = RandomRotation();
  Place(icon, start);
  Turn(icon, startRotation, startRotation, 0);
  float time = 0;
  while (time < duration) {
    const float t = time / duration;
    const glm::vec3 end = target.Position();
    const float move = self->m_MoveCurve.Evaluate(t);
    // Only x and z come from the target. With a start height of 0, a focus at 2, a height curve
    // value of 1 and a maximum of 3, halfway gives 1 + 3 = 4.
    self->m_NextPos = glm::vec3(glm::mix(start.x, end.x, move),
                                glm::mix(start.y, focus.Position().y, std::clamp(t, 0.0f, 1.0f)) +
                                    self->m_HeightCurve.Evaluate(t) * self->m_MaxHeight,
                                glm::mix(start.z, end.z, move));
    Place(icon, self->m_NextPos);
    Turn(icon, startRotation, endRotation, t);
    time += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  ReleaseIcon(icon);
  if (callback) callback();
}

}  // namespace pellora
