/*
 * Creates a joystick controller on Start and moves the object from its input event; the three
 * touch phases are only logged.
 */
#include "game/player/ExampleJoystickMovementScript.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pellora::PrototypeTemplate {

void ExampleJoystickMovementScript::Start() {
  controller_ = std::make_unique<JoystickControllerImpl>(this);
  // The handler keeps an engine reference instead of a bare this, and does nothing once the
  // reference yields null.
  engine::Ref<ExampleJoystickMovementScript> self(this);
  controller_->OnJoystickInputReceived.Add([self](glm::vec2 p) {
    if (ExampleJoystickMovementScript* s = self.Get()) {
      // Scaled by the frame time: at speed 3, an offset of (0, 1) over a 0.02 second frame moves
      // 0.06 along z.
      s->transform().Translate(glm::vec3(p.x, 0.0f, p.y) * s->_speed * engine::Time::DeltaTime());
    }
  });
  controller_->OnTouchStart.Add([] { engine::Log::Info("Touch Start"); });
  controller_->OnTouching.Add([] { engine::Log::Info("Touching"); });
  controller_->OnTouchEnd.Add([] { engine::Log::Info("Touch End"); });
}

}  // namespace pellora::PrototypeTemplate
