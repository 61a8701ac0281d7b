// A debugging view of the on-screen joystick: two markers on the ground show the knob's offset and the
// direction sent, scaled by m_Amplitude.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace pellora {

class VisualJoystick;

class Demo_Player_VisualJoystick : public engine::Component {
 public:
  float m_Amplitude = 1.0f;
  engine::Ref<VisualJoystick> m_Joystick;
  engine::Ref<engine::GameObject> m_PositionMarker;
  engine::Ref<engine::GameObject> m_DirectionMarker;

  void Update() override;
};

}  // namespace pellora
