// The prototype template's example of the touch joystick: moves its object on the ground plane by the
// joystick's offset, speed units per second at full travel.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/player/JoystickControllerImpl.h"

namespace pellora::PrototypeTemplate {

class ExampleJoystickMovementScript : public engine::Component {
 public:
  float _speed = 3.0f;

  void Start() override;
  void OnDestroy() override { controller_.reset(); }

  JoystickControllerImpl* controller() const { return controller_.get(); }

 private:
  std::unique_ptr<JoystickControllerImpl> controller_;
};

}  // namespace pellora::PrototypeTemplate
