/*
 * Turns the animation operation named "Shot" into OnShot and refuses other names.
 */
#include "game/transport/SlingshotAnimationEvent.h"

namespace pellora {

bool SlingshotAnimationEvent::InvokeOperation(const std::string& name) {
  if (name != "Shot") return false;
  Shot();
  return true;
}

}  // namespace pellora
