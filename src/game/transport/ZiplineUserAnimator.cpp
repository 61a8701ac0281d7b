#include "game/transport/ZiplineUserAnimator.h"

#include "engine/anim/Animator.h"
#include "game/fx/AnimatorExtensions.h"
#include "game/transport/ZiplineUser.h"

namespace pellora {

void ZiplineUserAnimator::Awake() {
  idleEnabled = !triggerIdle.empty();
  walkEnabled = !triggerWalk.empty();
  zipEnabled = !triggerZip.empty();
  idleHash = engine::Animator::StringToHash(triggerIdle);
  walkHash = engine::Animator::StringToHash(triggerWalk);
  zipHash = engine::Animator::StringToHash(triggerZip);
  if (ziplineUser == nullptr) return;
  tokens[0] = ziplineUser->OnWalk.Add([this] { Fire(walkEnabled, walkHash); });
  tokens[1] = ziplineUser->OnGrapple.Add([this] { Fire(zipEnabled, zipHash); });
  tokens[2] = ziplineUser->OnUngrapple.Add([this] { Fire(idleEnabled, idleHash); });
}

void ZiplineUserAnimator::OnDestroy() {
  if (ziplineUser == nullptr) return;
  ziplineUser->OnWalk.Remove(tokens[0]);
  ziplineUser->OnGrapple.Remove(tokens[1]);
  ziplineUser->OnUngrapple.Remove(tokens[2]);
}

void ZiplineUserAnimator::Fire(bool enabled, int hash) {
  if (enabled && animator != nullptr) AnimatorExtensions::SetTriggerAndResetOthers(*animator, hash);
}

}  // namespace pellora
