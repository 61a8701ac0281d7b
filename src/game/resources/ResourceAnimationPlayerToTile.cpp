/*
 * Flies icons from the character to a fixed point in two legs joined at a shifted midpoint. The
 * transform overload reduces its focus to a position and forwards to the other, which starts one
 * Flight per icon. Start, midpoint and target are settled when a flight begins, so later movement
 * of the character or the focus does not bend it.
 */
#include "game/resources/ResourceAnimationPlayerToTile.h"

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "game/fx/Vector3Helper.h"
#include "game/world/Random.h"

namespace pellora {

void ResourceAnimationPlayerToTile::PopParticles(CurrencySOImpl* currency, int count, float duration,
                                                 engine::Transform* focus, Callback endCallback) {
  PopParticles(currency, count, duration, focus != nullptr ? focus->position() : glm::vec3(0), std::move(endCallback));
}

void ResourceAnimationPlayerToTile::PopParticles(CurrencySOImpl* currency, int count, float duration,
                                                 const glm::vec3& position, Callback endCallback) {
  const glm::vec3 target = position;
  Launch(
      currency, count,
      [this, target, duration](engine::Ref<engine::GameObject> icon, Callback callback) {
        StartSequence(Flight(this, std::move(icon), target, duration, std::move(callback)));
      },
      std::move(endCallback));
}

engine::Sequence ResourceAnimationPlayerToTile::Flight(ResourceAnimationPlayerToTile* self,
                                                       engine::Ref<engine::GameObject> icon, glm::vec3 target,
                                                       float duration, Callback callback) {
  const glm::vec3 up(0, 1, 0);
  engine::Transform* pivot = CharacterPivot();
  // The random offset, up to one unit, spreads icons launched together. Without a character they
  // leave from this object.
  const glm::vec3 start = (pivot != nullptr ? pivot->position() : self->transform().position()) + Random::InsideUnitSphere();
  const glm::vec3 direction = Vector3Helper::Normalize(target - start);
  // The cross product is horizontal and at right angles to the flight. From (0,0,0) to (10,0,0) it
  // is (0,0,1), so the midpoint lies between (5,0,-0.5) and (5,0,0.5). A vertical flight gets no
  // shift.
  const glm::vec3 side = glm::cross(direction, up) * (Random::Range(-1.0f, 1.0f) * 0.5f);
  const glm::vec3 middle = (start + target) * 0.5f + side;
  const glm::quat startRotation = RandomRotation();
  const glm::quat endRotation = RandomRotation();
  Place(icon, start);
  Turn(icon, startRotation, startRotation, 0);

  const float half = duration * 0.5f;
  float elapsed = 0;
  // The move curve restarts on each leg, while elapsed runs on so that height and spin stay
  // continuous. With a one-second flight and 0.2 s frames, the second leg begins with time 0 and
  // elapsed 0.6.
  for (int leg = 0; leg < 2; ++leg) {
    const glm::vec3 from = leg == 0 ? start : middle;
    const glm::vec3 to = leg == 0 ? middle : target;
    float time = 0;
    while (time < half) {
      const float move = self->m_MoveCurve.Evaluate(time / half);
      // The height follows the arc over the whole flight from the start height; the target's height is
      // not used.
      self->m_NextPos = glm::vec3(glm::mix(from.x, to.x, move),
                                  start.y + self->m_HeightCurve.Evaluate(elapsed / duration) * self->m_MaxHeight,
                                  glm::mix(from.z, to.z, move));
      Place(icon, self->m_NextPos);
      Turn(icon, startRotation, endRotation, elapsed / duration);
      const float dt = engine::Time::DeltaTime();
      time += dt;
      elapsed += dt;
      co_await engine::NextFrame();
    }
  }
  ReleaseIcon(icon);
  if (callback) callback();
}

}  // namespace pellora
