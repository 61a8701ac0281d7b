/*
 * Repeats a tooltip by polling: each Update first settles whether the last play has ended, then
 * starts another once the pause is over and Applies agrees. The end is noticed either by the
 * tooltip's callback or by finding its animations stopped, and both set the time of the next play.
 */
#include "game/ui/WorldTooltipHint.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"
#include "game/ui/WorldTooltip.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/Tile.h"

namespace pellora {

void WorldTooltipHint::Awake() {
  if (tooltip == nullptr) tooltip = gameObject().GetComponentInChildren<WorldTooltip>(true);
  if (tooltip == nullptr) {
    engine::Log::Warning("[WorldTooltipHint] No tooltip on " + name() + ": the hint \"" + m_Text +
                         "\" never shows");
  } else if (tooltip->fxAnims.empty()) {
    engine::Log::Warning("[WorldTooltipHint] The tooltip of " + name() +
                         " has no animations: the hint never shows");
  }
  tile = gameObject().GetComponentInParent<Tile>();
}

bool WorldTooltipHint::Applies() const {
  if (Tile* t = tile.Get(); t != nullptr && !t->IsUnlocked()) return false;
  if (m_WhileInactive != nullptr && m_WhileInactive->activeSelf()) return false;
  if (m_WhileAreaActive != nullptr && !m_WhileAreaActive->IsActive()) return false;
  // Tested before the player is looked up, so a hint without a range applies even when there is no
  // player.
  if (m_Range <= 0) return true;
  const Player* player = Player::Instance();
  const engine::Transform* pivot = player != nullptr ? player->Pivot() : nullptr;
  if (pivot == nullptr) return false;
  const glm::vec3 d = pivot->position() - transform().position();
  // Compares squares and ignores height: with a range of 14 the limit is 196, so offsets of 10 and
  // 9 (181) are in range, 10 and 10 (200) are not.
  return d.x * d.x + d.z * d.z <= m_Range * m_Range;
}

void WorldTooltipHint::Update() {
  if (tooltip == nullptr || tooltip->fxAnims.empty()) return;
  const double now = engine::Time::TimeSinceStart();
  // A play cut short (its animations stopped from elsewhere) never calls back: it counts as ended.
  if (playing && !tooltip->IsPlaying()) {
    playing = false;
    nextPlay = now + m_Interval;
  }
  if (playing) return;
  if (now < nextPlay || !Applies()) return;
  // Set before Play, so a callback that ran inside the call would not be overwritten.
  playing = true;
  engine::Ref<WorldTooltipHint> self(this);
  tooltip->Play(m_Text, [self] {
    if (WorldTooltipHint* hint = self.Get()) {
      hint->playing = false;
      hint->nextPlay = engine::Time::TimeSinceStart() + hint->m_Interval;
    }
  });
}

}  // namespace pellora
