/*
 * Polls the arrow keys once per frame from its own loop and turns them into direction events and
 * touch hooks. The direction goes out before the hooks run, so on the first frame it precedes the
 * touch start.
 */
#include "game/player/KeyboardJoystickControllerImpl.h"

#include <glm/glm.hpp>

#include "game/player/InputHelper.h"

namespace pellora::PrototypeTemplate {

KeyboardJoystickControllerImpl::KeyboardJoystickControllerImpl(engine::Component* host)
    : TouchControllerImpl(host, OwnLoop{}) {
  StartLoop(KeyboardLoop(this));
}

engine::Sequence KeyboardJoystickControllerImpl::KeyboardLoop(KeyboardJoystickControllerImpl* self) {
  for (;;) {
    co_await engine::NextFrame();
    self->KeyboardStep();
  }
}

void KeyboardJoystickControllerImpl::KeyboardStep() {
  const bool left = InputHelper::GetKey(KeyCode::LeftArrow);
  const bool right = InputHelper::GetKey(KeyCode::RightArrow);
  const bool up = InputHelper::GetKey(KeyCode::UpArrow);
  const bool down = InputHelper::GetKey(KeyCode::DownArrow);
  // Left and right together cancel to zero, which is not sent because it has no direction to
  // normalise, yet still counts as a touch. Right and up give (1, 1), sent as about (0.71, 0.71).
  glm::vec2 input{(left ? -1.0f : 0.0f) + (right ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
  if (input != glm::vec2(0, 0)) OnJoystickInputReceived.Invoke(glm::normalize(input));

  _any = left || right || up || down;
  if (_any && !_touching) DoOnTouchStart();
  if (_any) DoOnTouching();
  if (!_any && _touching) DoOnTouchEnd();
  _touching = _any;
}

}  // namespace pellora::PrototypeTemplate
