/*
 * Walks the animator's parameters once and clears the other triggers, leaving parameters of other
 * types alone, before the wanted trigger is set.
 */
#include "game/fx/AnimatorExtensions.h"

#include "engine/anim/Animator.h"

namespace pellora {

void AnimatorExtensions::SetTriggerAndResetOthers(engine::Animator& animator, int triggerHash) {
  for (const auto& p : animator.parameters()) {
    if (p.type == engine::AnimatorControllerParameterType::Trigger && p.nameHash != triggerHash) {
      animator.ResetTrigger(p.nameHash);
    }
  }
  animator.SetTrigger(triggerHash);
}

}  // namespace pellora
