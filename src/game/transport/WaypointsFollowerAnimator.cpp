/*
 * Turns a walker's start and end events into animator triggers. Awake hashes the trigger names
 * once and subscribes to both events; Fire then skips a move whose name was empty or an absent
 * animator.
 */
#include "game/transport/WaypointsFollowerAnimator.h"

#include "engine/anim/Animator.h"
#include "game/fx/AnimatorExtensions.h"
#include "game/transport/WaypointsFollower.h"

namespace pellora {

void WaypointsFollowerAnimator::Awake() {
  idleEnabled = !triggerIdle.empty();
  walkEnabled = !triggerWalk.empty();
  idleHash = engine::Animator::StringToHash(triggerIdle);
  walkHash = engine::Animator::StringToHash(triggerWalk);
  if (waypointsFollower == nullptr) return;
  follower = waypointsFollower;
  startToken = waypointsFollower->OnStartMove.Add([this](bool) { Fire(walkEnabled, walkHash); });
  endToken = waypointsFollower->OnEndMove.Add([this](bool) { Fire(idleEnabled, idleHash); });
}

void WaypointsFollowerAnimator::OnDestroy() {
  // The walker may be destroyed first, so it is reached through the Ref and left alone if that
  // gives null.
  if (WaypointsFollower* f = follower.Get()) {
    f->OnStartMove.Remove(startToken);
    f->OnEndMove.Remove(endToken);
  }
}

void WaypointsFollowerAnimator::Fire(bool enabled, int hash) {
  if (enabled && animator != nullptr) AnimatorExtensions::SetTriggerAndResetOthers(*animator, hash);
}

}  // namespace pellora
