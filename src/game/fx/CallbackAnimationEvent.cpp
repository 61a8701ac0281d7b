/*
 * Matches the operation name against "TriggerAction" and returns false for any other name; an
 * empty action still counts as handled.
 */
#include "game/fx/CallbackAnimationEvent.h"

namespace pellora {

void CallbackAnimationEvent::TriggerAction() {
  if (!action.Empty()) action.Invoke();
}

bool CallbackAnimationEvent::InvokeOperation(const std::string& name) {
  if (name == "TriggerAction") {
    TriggerAction();
    return true;
  }
  return false;
}

}  // namespace pellora
