/*
 * Sends icons up from a start point and then pulls them in. PopParticles bundles the curves and
 * radius into a PopPath and gives Launch a starter that runs one PopFlight per icon. PopFlight is
 * a static coroutine that works only from its arguments, so another host can drive it with its own
 * curves. Flights of one host write the same nextPos, but each places its icon before it yields,
 * so they do not disturb each other.
 */
#include "game/resources/ResourceAnimationChop.h"

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "game/world/Random.h"

namespace pellora {

void ResourceAnimationChop::PopParticles(CurrencySOImpl* currency, int count, float duration,
                                         engine::Transform* /*focus*/, Callback endCallback) {
  const glm::vec3 start = (m_StartTransform != nullptr ? *m_StartTransform : transform()).position();
  const PopPath path{&m_CurveUp, &m_CurveMove, &m_CurveDown, m_UpOffset, m_Radius, &m_NextPos};
  // The starter holds path by reference, so it may run only while this call is active. PopFlight
  // takes its own copy.
  Launch(
      currency, count,
      [this, &path, start, duration](engine::Ref<engine::GameObject> icon, Callback callback) {
        StartSequence(PopFlight(path, std::move(icon), start, true, Followed(), duration, std::move(callback)));
      },
      std::move(endCallback));
}

void ResourceAnimationChop::PopParticles(CurrencySOImpl* currency, int count, float duration,
                                         const glm::vec3& /*position*/, Callback endCallback) {
  PopParticles(currency, count, duration, static_cast<engine::Transform*>(nullptr), std::move(endCallback));
}

// A zero duration skips both loops, so nothing is divided by zero and the icon is released at
// once.
engine::Sequence ResourceAnimationChop::PopFlight(PopPath path, engine::Ref<engine::GameObject> icon, glm::vec3 start,
                                                  bool toCharacter, Followed target, float duration,
                                                  Callback callback) {
  const float durationUp = 0.75f * duration;
  const float durationAttraction = 0.25f * duration;
  const float r = path.radius;
  const glm::vec3 up(0, 1, 0), right(1, 0, 0), forward(0, 0, 1);

  glm::vec3 base = start;
  Place(icon, base);
  // With radius 4 and no offset, the spot is 2 to 4 units above the start and within 2 units
  // sideways on each axis.
  const glm::vec3 pop = base + up * path.upOffset + up * Random::Range(0.5f * r, r) +
                        right * Random::Range(-0.5f * r, 0.5f * r) + forward * Random::Range(-0.5f * r, 0.5f * r);
  const glm::quat startRotation = RandomRotation();
  const glm::quat endRotation = RandomRotation();
  Turn(icon, startRotation, startRotation, 0);

  float time = 0;
  while (time < durationUp) {
    const float u = time / durationUp;
    const float move = path.curveMove->Evaluate(u);
    *path.nextPos = glm::vec3(glm::mix(base.x, pop.x, move), glm::mix(base.y, pop.y, path.curveUp->Evaluate(u)),
                              glm::mix(base.z, pop.z, move));
    Place(icon, *path.nextPos);
    time += engine::Time::DeltaTime();
    Turn(icon, startRotation, endRotation, time / durationUp);
    co_await engine::NextFrame();
  }

  // The last rise step usually stops short of the pop spot, so the pull starts from where the icon
  // really is, without a jump.
  if (engine::GameObject* object = icon.Get()) base = object->transform().position();
  // Until a pivot is found the target is the icon's own place, so it hovers; a pivot lost later
  // leaves its last position as the target.
  glm::vec3 lastTarget = base;
  time = 0;
  while (time < durationAttraction) {
    if (toCharacter) {
      // Re-read every frame so that the icon chases a moving character.
      if (engine::Transform* pivot = CharacterPivot()) lastTarget = pivot->position() + up;
    } else {
      lastTarget = target.Position() + up;
    }
    *path.nextPos = glm::mix(base, lastTarget, path.curveDown->Evaluate(time / durationAttraction));
    Place(icon, *path.nextPos);
    time += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }

  ReleaseIcon(icon);
  if (toCharacter) OnAnyIconReachedCharacter.Invoke();
  co_await engine::NextFrame();
  if (callback) callback();
}

}  // namespace pellora
