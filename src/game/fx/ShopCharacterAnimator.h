// The shop character's two moods, bound to content callbacks: "Idle" and "Welcome" each fire their
// trigger after resetting the other triggers, so that a stale one never plays after a newer one.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace pellora {

class ShopCharacterAnimator : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string triggerIdle;
  std::string triggerWelcome;

  void Awake() override;
  void Idle();
  void Welcome();

  bool InvokeOperation(const std::string& name) override;

 private:
  int _triggerIdleHash = 0;
  int _triggerWelcomeHash = 0;
};

}  // namespace pellora
