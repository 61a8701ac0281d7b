/*
 * Hashes both trigger names in Awake, so Idle and Welcome must not run before it.
 */
#include "game/fx/ShopCharacterAnimator.h"

#include "game/fx/AnimatorExtensions.h"

namespace pellora {

void ShopCharacterAnimator::Awake() {
  _triggerIdleHash = engine::Animator::StringToHash(triggerIdle);
  _triggerWelcomeHash = engine::Animator::StringToHash(triggerWelcome);
}

void ShopCharacterAnimator::Idle() {
  // The animator may be gone by now; the call then does nothing.
  if (engine::Animator* a = animator.Get())
    AnimatorExtensions::SetTriggerAndResetOthers(*a, _triggerIdleHash);
}

void ShopCharacterAnimator::Welcome() {
  if (engine::Animator* a = animator.Get())
    AnimatorExtensions::SetTriggerAndResetOthers(*a, _triggerWelcomeHash);
}

// Returns true for a known name even when there is no animator to trigger.
bool ShopCharacterAnimator::InvokeOperation(const std::string& name) {
  if (name == "Idle") {
    Idle();
    return true;
  }
  if (name == "Welcome") {
    Welcome();
    return true;
  }
  return false;
}

}  // namespace pellora
