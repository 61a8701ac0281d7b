#include "game/player/PlayerContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Demo_Player_VisualJoystick.h"
#include "game/player/ExampleJoystickMovementScript.h"
#include "game/player/ExampleSwerveMovementScript.h"
#include "game/player/VisualJoystick.h"

namespace pellora {

using engine::content::FieldSet;

void RegisterPlayerContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<VisualJoystick>("VisualJoystick", [](FieldSet<VisualJoystick>& f) {
    f.Field("m_Lock", &VisualJoystick::m_Lock)
        .Field("m_Amplitude", &VisualJoystick::m_Amplitude)
        .Field("m_DeadZone", &VisualJoystick::m_DeadZone)
        .Field("m_ContainerTr", &VisualJoystick::m_ContainerTr)
        .Field("m_DotTr", &VisualJoystick::m_DotTr)
        .Optional("m_Camera", &VisualJoystick::m_Camera);
  });
  registry.RegisterComponent<Demo_Player_VisualJoystick>(
      "Demo_Player_VisualJoystick", [](FieldSet<Demo_Player_VisualJoystick>& f) {
        f.Field("m_Joystick", &Demo_Player_VisualJoystick::m_Joystick)
            .Field("m_Amplitude", &Demo_Player_VisualJoystick::m_Amplitude)
            .Optional("m_PositionMarker", &Demo_Player_VisualJoystick::m_PositionMarker)
            .Optional("m_DirectionMarker", &Demo_Player_VisualJoystick::m_DirectionMarker);
      });

  using PrototypeTemplate::ExampleJoystickMovementScript;
  using PrototypeTemplate::ExampleSwerveMovementScript;
  registry.RegisterComponent<ExampleJoystickMovementScript>(
      "ExampleJoystickMovementScript", [](FieldSet<ExampleJoystickMovementScript>& f) {
        f.Optional("_speed", &ExampleJoystickMovementScript::_speed);
      });
  registry.RegisterComponent<ExampleSwerveMovementScript>(
      "ExampleSwerveMovementScript", [](FieldSet<ExampleSwerveMovementScript>& f) {
        f.Optional("_sensitivity", &ExampleSwerveMovementScript::_sensitivity)
            .Optional("_minX", &ExampleSwerveMovementScript::_minX)
            .Optional("_maxX", &ExampleSwerveMovementScript::_maxX);
      });
}

}  // namespace pellora
