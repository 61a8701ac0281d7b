/*
 * Loads small JSON templates into a content database and checks the player components that come
 * out of them. The registry must know the component types before the text is read, so each test
 * fills it first. One test then instantiates a template in a scene and reads the fields back; the
 * other leaves values out and expects validation to complain.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Demo_Player_VisualJoystick.h"
#include "game/player/ExampleSwerveMovementScript.h"
#include "game/player/PlayerContent.h"
#include "game/player/VisualJoystick.h"

namespace pellora {
namespace {

TEST(PlayerContent, AuthoredJoystickAndDemoLoad) {
  engine::content::TypeRegistry registry;
  // The JSON below also uses RectTransform, so the test registers it beside the player's own
  // types.
  registry.RegisterComponent<engine::RectTransform>("RectTransform");
  RegisterPlayerContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  // Object references are paths counted from the template's root, so "Joystick/Container/Dot" is
  // the same path that Find takes on the instance further down.
  ASSERT_TRUE(db.LoadText(R"({"templates": [{"name": "Hud", "children": [
      {"name": "Joystick", "components": [{"type": "RectTransform"},
          {"type": "VisualJoystick", "m_Lock": false, "m_Amplitude": 80, "m_DeadZone": 12,
           "m_ContainerTr": {"object": "Joystick/Container"}, "m_DotTr": {"object": "Joystick/Container/Dot"}}],
       "children": [{"name": "Container", "components": [{"type": "RectTransform"}],
                     "children": [{"name": "Dot", "components": [{"type": "RectTransform"}]}]}]},
      {"name": "Demo", "components": [{"type": "Demo_Player_VisualJoystick", "m_Amplitude": 2,
                                       "m_Joystick": {"object": "Joystick"}}]},
      {"name": "Slider", "components": [{"type": "ExampleSwerveMovementScript", "_maxX": 5}]}]}]})",
                          "hud.json", &error))
      << error;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::GameObject* hud = scene.Instantiate(*db.FindTemplate("Hud"));
  ASSERT_NE(hud, nullptr);
  auto* joystick = hud->transform().Find("Joystick")->gameObject().GetComponent<VisualJoystick>();
  ASSERT_NE(joystick, nullptr);
  EXPECT_FALSE(joystick->m_Lock);
  EXPECT_FLOAT_EQ(joystick->m_Amplitude, 80.0f);
  EXPECT_FLOAT_EQ(joystick->m_DeadZone, 12.0f);
  // Compares pointers: the reference has to resolve to the component of this instance, not merely
  // to one with equal values.
  EXPECT_EQ(
      joystick->m_DotTr,
      hud->transform().Find("Joystick/Container/Dot")->gameObject().GetComponent<engine::RectTransform>());
  // The JSON doesn't mention m_Camera; it stays null and the template still loads.
  EXPECT_EQ(joystick->m_Camera, nullptr);
  auto* demo = hud->transform().Find("Demo")->gameObject().GetComponent<Demo_Player_VisualJoystick>();
  EXPECT_EQ(demo->m_Joystick.Get(), joystick);
  auto* slider = hud->transform()
                     .Find("Slider")
                     ->gameObject()
                     .GetComponent<PrototypeTemplate::ExampleSwerveMovementScript>();
  EXPECT_FLOAT_EQ(slider->_maxX, 5.0f);
  // Not given in the JSON, so 2 is the component's own default.
  EXPECT_FLOAT_EQ(slider->_sensitivity, 2.0f);
}

TEST(PlayerContent, AJoystickWithoutItsAuthoredValuesIsReported) {
  engine::content::TypeRegistry registry;
  RegisterPlayerContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  ASSERT_TRUE(db.LoadText(R"({"templates": [{"name": "Hud", "components": [
      {"type": "VisualJoystick", "m_Lock": true}]}]})",
                          "hud.json", &error));
  engine::Runtime runtime;
  // Loading accepted the incomplete joystick; the missing values come to light only here, where
  // the templates are validated against a scratch scene.
  EXPECT_FALSE(db.ValidateTemplates(runtime.CreateScene("scratch"), &error));
  EXPECT_NE(error.find("m_Amplitude"), std::string::npos) << error;
}

}  // namespace
}  // namespace pellora
