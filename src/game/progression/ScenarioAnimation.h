// Fires an animator trigger from a scenario (every other trigger reset first): the play trigger live, the
// end trigger when restored. Stopping disables the animator.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "game/fx/AnimatorExtensions.h"
#include "game/progression/ScenarioEvent.h"

namespace pellora {

class ScenarioAnimation : public ScenarioEvent {
 public:
  engine::Animator* animator = nullptr;
  std::string triggerPlay;
  std::string triggerEnd;

  void Awake() override {
    playHash = engine::Animator::StringToHash(triggerPlay);
    endHash = engine::Animator::StringToHash(triggerEnd);
  }
  void Play() override {
    if (animator != nullptr) AnimatorExtensions::SetTriggerAndResetOthers(*animator, playHash);
  }
  void Stop() override {
    if (animator != nullptr) animator->SetEnabled(false);
  }
  void End() override {
    if (animator != nullptr) AnimatorExtensions::SetTriggerAndResetOthers(*animator, endHash);
  }
  const char* StepKind() const override { return "ScenarioAnimation"; }

 private:
  int playHash = 0;
  int endHash = 0;
};

}  // namespace pellora
