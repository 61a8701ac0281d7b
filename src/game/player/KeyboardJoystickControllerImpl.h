// The prototype template's joystick on the arrow keys: each frame the held arrows give a unit direction
// (up is +y). Holding any arrow is a touch: its first frame starts it, every held frame is touching, and
// the first frame with no arrow ends it, through the default hooks that raise the touch events.
#pragma once

#include "game/player/TouchControllerImpl.h"

namespace pellora::PrototypeTemplate {

class KeyboardJoystickControllerImpl : public TouchControllerImpl, public IJoystickController {
 public:
  explicit KeyboardJoystickControllerImpl(engine::Component* host);

  bool any() const { return _any; }

 private:
  static engine::Sequence KeyboardLoop(KeyboardJoystickControllerImpl* self);
  void KeyboardStep();

  bool _any = false;
};

}  // namespace pellora::PrototypeTemplate
