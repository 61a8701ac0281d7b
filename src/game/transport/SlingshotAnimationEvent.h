// Sits on the animated slingshot model: its arming animation calls Shot() at the release frame, which
// tells the slingshot and the user sitting in it that the shot has gone.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace pellora {

class SlingshotAnimationEvent : public engine::Component {
 public:
  void Shot() { OnShot.Invoke(); }
  // "Shot", from the animation's event.
  bool InvokeOperation(const std::string& name) override;

  engine::Event<> OnShot;
};

}  // namespace pellora
