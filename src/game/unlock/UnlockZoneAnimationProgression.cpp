/*
 * Forwards a group's summed progress to one animator parameter. Both group events lead to Show, so
 * the restored state and later payments are displayed the same way.
 */
#include "game/unlock/UnlockZoneAnimationProgression.h"

#include "engine/anim/Animator.h"
#include "game/unlock/UnlockZoneGroup.h"

namespace pellora {

// The group raises its initialization event only once, so this subscription must exist before the
// last zone reports.
void UnlockZoneAnimationProgression::Awake() {
  if (unlockZoneGroup == nullptr) return;
  initializationToken = unlockZoneGroup->OnZoneGroupInitialization.Add(
      [this](const UnlockZoneGroupProgression& p) { Show(p); });
  progressionToken =
      unlockZoneGroup->OnZoneGroupProgression.Add([this](const UnlockZoneGroupProgression& p) { Show(p); });
}

void UnlockZoneAnimationProgression::OnDestroy() {
  if (unlockZoneGroup == nullptr) return;
  unlockZoneGroup->OnZoneGroupInitialization.Remove(initializationToken);
  unlockZoneGroup->OnZoneGroupProgression.Remove(progressionToken);
}

// Turns the sum into a fraction: 30 paid of 120 asked sets the parameter to 0.25.
void UnlockZoneAnimationProgression::Show(const UnlockZoneGroupProgression& progression) {
  if (animator == nullptr) return;
  // A group asking nothing is complete (and 0 / 0 would put no number in the animator).
  const float time =
      progression.TargetAmount > 0 ? progression.CurrentAmount / progression.TargetAmount : 1.0f;
  animator->SetFloat(timeParameterName, time);
}

}  // namespace pellora
