// The prototype template's generic touch controllers, seen from the components that use them: the three
// phases of a touch, plus the joystick's and the swerve's own input. Only the template's example
// components listen; the game's own steering goes through VisualJoystick.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"

namespace pellora::PrototypeTemplate {

class ITouchController {
 public:
  virtual ~ITouchController() = default;
  engine::Event<> OnTouchStart;
  engine::Event<> OnTouching;
  engine::Event<> OnTouchEnd;
};

class IJoystickController : public virtual ITouchController {
 public:
  // The knob's offset in radius units, length at most 1.
  engine::Event<glm::vec2> OnJoystickInputReceived;
};

class ISwerveController : public virtual ITouchController {
 public:
  // Horizontal movement since the previous frame, as a fraction of the screen width.
  engine::Event<float> OnSwerveInputReceived;
};

}  // namespace pellora::PrototypeTemplate
