/*
 * Translates operation names into calls on the tool raycaster; StartChop counts as handled, and
 * returns true, even when no raycaster is set.
 */
#include "game/player/ToolReceiver.h"

#include "game/player/ToolRaycaster.h"

namespace pellora {

void ToolReceiver::StartChop() {
  if (toolRaycaster != nullptr) toolRaycaster->StartCast();
}

bool ToolReceiver::InvokeOperation(const std::string& name) {
  if (name == "StartChop") {
    StartChop();
    return true;
  }
  if (name == "StopChop") {
    StopChop();
    return true;
  }
  return false;
}

}  // namespace pellora
