// Relays an animation event to operations configured in content: an event calling "TriggerAction" runs
// the bound `action`.
#pragma once

#include <string>

#include "engine/core/BoundCallbacks.h"
#include "engine/core/Component.h"

namespace pellora {

class CallbackAnimationEvent : public engine::Component {
 public:
  engine::BoundCallbacks action;

  void TriggerAction();

  bool InvokeOperation(const std::string& name) override;
};

}  // namespace pellora
