// The prototype template's keyboard queries, on the current runtime's KeyboardInput. Nothing in the
// game calls it; the template's keyboard joystick does.
#pragma once

#include "game/player/KeyboardInput.h"

namespace pellora::PrototypeTemplate {

class InputHelper {
 public:
  static bool IsKeySupported(KeyCode /*key*/) { return true; }
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
};

}  // namespace pellora::PrototypeTemplate
