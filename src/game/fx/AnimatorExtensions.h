// Setting one animator trigger so that no stale trigger fires after it: every other trigger is reset
// first. Followers, riders, scenario steps and the shop character use it.
#pragma once

namespace engine {
class Animator;
}

namespace pellora {

class AnimatorExtensions {
 public:
  // Resets every trigger parameter whose hash differs from `triggerHash`, then sets `triggerHash`. A hash
  // that names no trigger still clears them all (the set is then reported by the animator and ignored).
  static void SetTriggerAndResetOthers(engine::Animator& animator, int triggerHash);
};

}  // namespace pellora
