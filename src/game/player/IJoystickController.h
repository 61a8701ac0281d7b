// The receiver of the on-screen joystick (the player): told when a finger goes down on the joystick, the
// direction every frame while it stays down, and when it lifts.
#pragma once

#include <glm/glm.hpp>

namespace pellora {

class IJoystickController {
 public:
  virtual ~IJoystickController() = default;
  virtual void OnTouchDown() = 0;
  // A unit vector, or zero inside the dead zone.
  virtual void OnTouch(glm::vec2 direction) = 0;
  // Also sent by resets while no finger is down: receivers must tolerate it.
  virtual void OnTouchUp() = 0;
};

}  // namespace pellora
