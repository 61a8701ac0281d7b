/*
 * Listens to a zone group's two progress events and writes the resulting step into an animator's
 * integer parameter. Initialization and later progression share one handler, so a restored group
 * and a group being paid reach OnProgress the same way. Awake hashes the parameter name once and
 * every update reuses the hash.
 */
#include "game/progression/BoatAnimationProgression.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/unlock/UnlockZoneGroup.h"

namespace pellora {

int BoatAnimationProgression::StateFor(float current, float target, int stateCount) {
  if (current <= 0) return 0;
  // Together with the check above, this leaves only 0 < current < target for the division, so
  // target can't be zero there. With 3 states, 5 of 10 gives 5 × 3 / 10 = 1.5, hence state 1.
  if (current >= target) return stateCount;
  return static_cast<int>(std::floor(current * static_cast<float>(stateCount) / target));
}

void BoatAnimationProgression::Awake() {
  stateParameterHash = engine::Animator::StringToHash(stateParameterName);
  if (unlockZoneGroup == nullptr || animator == nullptr) {
    engine::Log::Error("[BoatAnimationProgression] " + gameObject().name() + " needs a zone group and an animator");
    return;
  }
  group = unlockZoneGroup;
  engine::Ref<BoatAnimationProgression> self(this);
  auto handler = [self](const UnlockZoneGroupProgression& progression) {
    if (BoatAnimationProgression* relay = self.Get()) relay->OnProgress(progression);
  };
  initializationToken = unlockZoneGroup->OnZoneGroupInitialization.Add(handler);
  progressionToken = unlockZoneGroup->OnZoneGroupProgression.Add(handler);
}

void BoatAnimationProgression::OnDestroy() {
  if (UnlockZoneGroup* g = group.Get()) {
    g->OnZoneGroupInitialization.Remove(initializationToken);
    g->OnZoneGroupProgression.Remove(progressionToken);
  }
}

void BoatAnimationProgression::OnProgress(const UnlockZoneGroupProgression& progression) {
  if (animator == nullptr) return;
  animator->SetInteger(stateParameterHash, StateFor(progression.CurrentAmount, progression.TargetAmount, stateCount));
}

}  // namespace pellora
