// Mirrors a toggle's value into its animator's "IsOn" flag, which moves the switch's knob.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Toggle;
}

namespace pellora {

class ToggleController : public engine::Component {
 public:
  static constexpr int kIsOn = engine::Animator::StringToHash("IsOn");

  // Authored; found on the controller's object when not set.
  engine::Toggle* toggle = nullptr;
  engine::Animator* animator = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void Refresh();

 private:
  engine::EventToken valueToken = 0;
};

}  // namespace pellora
