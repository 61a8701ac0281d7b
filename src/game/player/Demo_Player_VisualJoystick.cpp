/*
 * Reads the joystick's two vectors every frame and places a marker for each, with the joystick's y
 * becoming world z at height 0. With an amplitude of 2, a position of (0.5, -1) puts its marker at
 * (1, 0, -2).
 */
#include "game/player/Demo_Player_VisualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/VisualJoystick.h"

namespace pellora {

void Demo_Player_VisualJoystick::Update() {
  VisualJoystick* joystick = m_Joystick.Get();
  if (joystick == nullptr) return;
  const float a = m_Amplitude;
  const glm::vec2 position = joystick->GetJoystickPosition();
  const glm::vec2 direction = joystick->GetJoystickDirection();
  // Each marker is looked up by itself, so either one may be left unset.
  if (engine::GameObject* marker = m_PositionMarker.Get()) {
    marker->transform().SetPosition({a * position.x, 0.0f, a * position.y});
  }
  if (engine::GameObject* marker = m_DirectionMarker.Get()) {
    marker->transform().SetPosition({a * direction.x, 0.0f, a * direction.y});
  }
}

}  // namespace pellora
