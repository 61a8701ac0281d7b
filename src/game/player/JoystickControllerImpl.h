// The prototype template's floating joystick without graphics: the press sets the centre, dragging
// reports the offset in radius units, and a drag beyond the radius pulls the centre along.
#pragma once

#include <glm/glm.hpp>

#include "game/player/TouchControllerImpl.h"

namespace pellora::PrototypeTemplate {

class JoystickControllerImpl : public TouchControllerImpl, public IJoystickController {
 public:
  // The radius defaults to a tenth of the screen width, in pixels.
  explicit JoystickControllerImpl(engine::Component* host);
  JoystickControllerImpl(engine::Component* host, float radius);

  static float DefaultRadius();

  float radius() const { return radius_; }
  glm::vec2 centre() const { return centre_; }
  glm::vec2 position() const { return position_; }
  float magnitude() const { return _magnitude; }

 protected:
  void DoOnTouchStart() override;
  void DoOnTouching() override;
  void DoOnTouchEnd() override;

 private:
  float radius_ = 1.0f;
  glm::vec2 centre_{0, 0};
  glm::vec2 position_{0, 0};
  float _magnitude = 0.0f;
};

}  // namespace pellora::PrototypeTemplate
