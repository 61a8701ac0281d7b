/*
 * Drives the touch and keyboard controllers one frame at a time and checks what they report. A
 * test posts pointer or key changes to a system owned by the runtime, then advances the runtime;
 * the controllers read those changes during the frame and raise events, which the tests record
 * through lambdas. Input therefore has to be posted before the frame that should see it. The
 * expected offsets and fractions rest on the global screen size, which the fixture sets and
 * resets.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiInput.h"
#include "game/player/ExampleJoystickMovementScript.h"
#include "game/player/ExampleSwerveMovementScript.h"
#include "game/player/InputWrapper.h"
#include "game/player/JoystickControllerImpl.h"
#include "game/player/KeyboardInput.h"
#include "game/player/KeyboardJoystickControllerImpl.h"
#include "game/player/SwerveControllerImpl.h"

namespace pellora::PrototypeTemplate {
namespace {

struct Host : engine::Component {};

// A 1080 x 1920 screen with no interface under the pointer, and a host for the controllers.
class TemplateInput : public testing::Test {
 protected:
  TemplateInput() { engine::Screen::SetSize(1080, 1920); }
  // The screen size is shared by the whole process, so it is put back for tests that run
  // afterwards.
  ~TemplateInput() override { engine::Screen::Reset(); }

  void Frame(int count = 1) { runtime.Advance(count * runtime.FrameDuration()); }
  engine::UiInput& input() { return runtime.System<engine::UiInput>(); }
  KeyboardInput& keys() { return runtime.System<KeyboardInput>(); }

  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("template");
  Host* host = scene.CreateGameObject("host")->AddComponent<Host>();
};

// Start and end each hold for one frame, while touching spans the frames between. On the frame
// that sees the release, TouchEnd is already true and Touching already false.
TEST_F(TemplateInput, WrapperReportsStartAndEndOnTheirFramesOnly) {
  EXPECT_FALSE(InputWrapper::OverUiElements());  // no interface input yet
  input().PointerDown({300, 400});
  Frame();
  EXPECT_TRUE(InputWrapper::TouchStart());
  EXPECT_TRUE(InputWrapper::Touching());
  EXPECT_FALSE(InputWrapper::TouchEnd());
  EXPECT_EQ(InputWrapper::Position(), glm::vec2(300, 400));
  EXPECT_TRUE(InputWrapper::NonUiTouchStart());
  input().PointerMove({320, 410});
  Frame();
  EXPECT_FALSE(InputWrapper::TouchStart());
  EXPECT_TRUE(InputWrapper::Touching());
  EXPECT_EQ(InputWrapper::Position(), glm::vec2(320, 410));
  input().PointerUp({320, 410});
  Frame();
  EXPECT_TRUE(InputWrapper::TouchEnd());
  EXPECT_FALSE(InputWrapper::Touching());
  Frame();
  EXPECT_FALSE(InputWrapper::TouchEnd());
}

TEST_F(TemplateInput, APressOverTheInterfaceStartsNoTouch) {
  engine::GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* button = scene.CreateGameObject("Button", canvas)->AddComponent<engine::Image>();
  button->rectTransform()->SetSizeDelta({200, 200});  // at the screen's centre
  JoystickControllerImpl joystick(host);
  int inputs = 0;
  joystick.OnJoystickInputReceived.Add([&](glm::vec2) { ++inputs; });
  Frame();
  input().PointerDown({540, 960});
  // Two frames, so a press that began over the interface is also seen not to turn into a touch
  // while it is held.
  Frame(2);
  EXPECT_TRUE(InputWrapper::OverUiElements());
  EXPECT_FALSE(joystick.IsTouching());
  EXPECT_EQ(inputs, 0);
  input().PointerUp({540, 960});
  Frame();
  input().PointerDown({100, 100});
  Frame();
  EXPECT_FALSE(InputWrapper::OverUiElements());
  EXPECT_TRUE(joystick.IsTouching());
  EXPECT_EQ(inputs, 1);
}

TEST_F(TemplateInput, JoystickReportsTheOffsetInRadiusUnitsAndDragsItsCentre) {
  JoystickControllerImpl joystick(host);
  EXPECT_FLOAT_EQ(joystick.radius(), 108.0f);  // a tenth of the width
  std::vector<glm::vec2> received;
  joystick.OnJoystickInputReceived.Add([&](glm::vec2 p) { received.push_back(p); });
  Frame();

  input().PointerDown({500, 500});
  Frame();  // the first frame of a touch starts and touches
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received.back(), glm::vec2(0, 0));
  EXPECT_EQ(joystick.centre(), glm::vec2(500, 500));

  // One move of the same held touch. The centre carries over from step to step, so the order of
  // the rows matters.
  struct Step {
    glm::vec2 pointer;
    glm::vec2 p;
    float magnitude;
    glm::vec2 centre;
  };
  // The offset is the pointer minus the centre over 108, cut to length 1 for listeners while
  // magnitude keeps the full value. At 554 it is 54 / 108 = 0.5. At 716 it is 216 / 108 = 2, so
  // the centre moves by 108 and leaves the pointer on the edge. The later rows are measured from
  // (608, 500): 392 - 500 = -108 gives -1, and 446 gives -0.5.
  const Step steps[] = {
      {{554, 500}, {0.5f, 0}, 0.5f, {500, 500}},
      {{716, 500}, {1, 0}, 2.0f, {608, 500}},   // beyond the radius: the centre follows
      {{608, 392}, {0, -1}, 1.0f, {608, 500}},  // exactly on the radius
      {{608, 446}, {0, -0.5f}, 0.5f, {608, 500}},
  };
  for (const Step& step : steps) {
    input().PointerMove(step.pointer);
    Frame();
    EXPECT_NEAR(received.back().x, step.p.x, 1e-5f);
    EXPECT_NEAR(received.back().y, step.p.y, 1e-5f);
    EXPECT_NEAR(joystick.magnitude(), step.magnitude, 1e-5f);
    EXPECT_NEAR(joystick.centre().x, step.centre.x, 1e-3f);
    EXPECT_NEAR(joystick.centre().y, step.centre.y, 1e-3f);
  }
  input().PointerUp({608, 446});
  Frame();
  EXPECT_FALSE(joystick.IsTouching());
  EXPECT_EQ(joystick.position(), glm::vec2(0, 0));
  const std::size_t count = received.size();
  Frame(2);
  EXPECT_EQ(received.size(), count);
}

TEST_F(TemplateInput, ControllersRefuseAMissingHostAndABadRadius) {
  EXPECT_THROW(JoystickControllerImpl{nullptr}, std::invalid_argument);
  EXPECT_THROW(SwerveControllerImpl{nullptr}, std::invalid_argument);
  EXPECT_THROW(KeyboardJoystickControllerImpl{nullptr}, std::invalid_argument);
  // Opened before the controller is built, since the constructor checks and reports the radius. A
  // radius of 0 does not throw: it falls back to the default tenth of the width.
  engine::LogCapture capture;
  JoystickControllerImpl zero(host, 0.0f);
  EXPECT_FLOAT_EQ(zero.radius(), 108.0f);
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "[JoystickControllerImpl] The radius must be"));
}

// Nothing is asserted here: the test passes when the frames after each removal run without
// touching a destroyed object.
TEST_F(TemplateInput, AControllerAndItsHostMayGoInEitherOrder) {
  auto early = std::make_unique<JoystickControllerImpl>(host);
  Frame();
  early.reset();  // the loop stops with the controller
  input().PointerDown({10, 10});
  Frame(2);

  auto late = std::make_unique<SwerveControllerImpl>(host);
  Frame();
  runtime.DestroyImmediate(&host->gameObject());  // the loop ends with the host
  Frame(2);
  // The controller's destructor has to cope with a host that is already gone.
  late.reset();
}

// The y values jump about to show that they play no part. From x 100 to 208 is 108 / 1080 = 0.1,
// then back to 154 is -54 / 1080 = -0.05. The first frame of the touch has no earlier position to
// compare with and reports 0.
TEST_F(TemplateInput, SwerveReportsSidewaysMovementAsAFractionOfTheWidth) {
  SwerveControllerImpl swerve(host);
  std::vector<float> deltas;
  swerve.OnSwerveInputReceived.Add([&](float d) { deltas.push_back(d); });
  Frame();
  input().PointerDown({100, 700});
  Frame();
  input().PointerMove({208, 900});
  Frame();
  input().PointerMove({154, 100});
  Frame();
  ASSERT_EQ(deltas.size(), 3u);
  EXPECT_FLOAT_EQ(deltas[0], 0.0f);
  EXPECT_FLOAT_EQ(deltas[1], 0.1f);
  EXPECT_FLOAT_EQ(deltas[2], -0.05f);
  EXPECT_FLOAT_EQ(swerve.deltaPercentage(), -0.05f);
}

TEST_F(TemplateInput, KeyboardJoystickSendsUnitDirectionsAndAPressHoldRelease) {
  KeyboardJoystickControllerImpl keyboard(host);
  std::vector<glm::vec2> received;
  std::string phases;
  keyboard.OnJoystickInputReceived.Add([&](glm::vec2 p) { received.push_back(p); });
  keyboard.OnTouchStart.Add([&] { phases += 's'; });
  keyboard.OnTouching.Add([&] { phases += 't'; });
  keyboard.OnTouchEnd.Add([&] { phases += 'e'; });
  Frame();

  struct Case {
    std::vector<KeyCode> held;
    bool sends;
    glm::vec2 direction;
  };
  const float h = 0.70710677f;
  const Case cases[] = {
      {{KeyCode::UpArrow}, true, {0, 1}},
      {{KeyCode::UpArrow, KeyCode::RightArrow}, true, {h, h}},
      {{KeyCode::DownArrow, KeyCode::LeftArrow}, true, {-h, -h}},
      {{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow}, true, {0, -1}},
      {{KeyCode::LeftArrow, KeyCode::RightArrow}, false, {0, 0}},  // cancels out, still held
  };
  for (const Case& c : cases) {
    for (KeyCode key : c.held) keys().SetKey(key, true);
    const std::size_t before = received.size();
    Frame();
    EXPECT_EQ(received.size(), before + (c.sends ? 1 : 0));
    if (c.sends) {
      EXPECT_NEAR(received.back().x, c.direction.x, 1e-5f);
      EXPECT_NEAR(received.back().y, c.direction.y, 1e-5f);
    }
    // Opposite keys send no direction, yet the touch goes on, so the last row still adds a 't':
    // five rows give five.
    EXPECT_TRUE(keyboard.any());
    // No frame runs between this release and the next row's press, so the controller sees no gap.
    for (KeyCode key : c.held) keys().SetKey(key, false);
  }
  Frame();
  EXPECT_FALSE(keyboard.any());
  EXPECT_FALSE(keyboard.IsTouching());
  // Each case was its own press: released between them would be seen only as held, so one long touch.
  EXPECT_EQ(phases, "sttttte");

  // A tap between two frames is one frame of touch.
  phases.clear();
  keys().SetKey(KeyCode::RightArrow, true);
  keys().SetKey(KeyCode::RightArrow, false);
  // Both changes arrive before the frame, so the key is no longer held when it runs, yet its
  // direction is still sent.
  Frame(3);
  EXPECT_EQ(phases, "ste");
  EXPECT_EQ(received.back(), glm::vec2(1, 0));
}

TEST_F(TemplateInput, KeyboardInputTellsHeldFromWentDown) {
  keys().SetKey(KeyCode::LeftArrow, true);
  Frame();
  EXPECT_TRUE(keys().GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(keys().GetKey(KeyCode::LeftArrow));
  Frame();
  EXPECT_FALSE(keys().GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(keys().GetKey(KeyCode::LeftArrow));
  keys().SetKey(KeyCode::LeftArrow, false);
  Frame();
  EXPECT_FALSE(keys().GetKey(KeyCode::LeftArrow));
  EXPECT_FALSE(keys().GetKey(static_cast<KeyCode>(42)));
  keys().SetKey(static_cast<KeyCode>(-1), true);  // not an arrow: ignored
}

TEST_F(TemplateInput, ExampleScriptsMoveTheirObjects) {
  auto* walker = scene.CreateGameObject("walker")->AddComponent<ExampleJoystickMovementScript>();
  auto* slider = scene.CreateGameObject("slider")->AddComponent<ExampleSwerveMovementScript>();
  Frame(2);
  input().PointerDown({500, 500});
  Frame();
  input().PointerMove({554, 500});  // half the radius to the right
  Frame();
  // One frame of 1/60 s at half deflection and speed 3 gives 0.025. The press frame itself added
  // nothing, as its offset is zero.
  EXPECT_NEAR(walker->transform().position().x, 0.5f * 3.0f / 60.0f, 1e-5f);
  EXPECT_NEAR(walker->transform().position().z, 0.0f, 1e-6f);
  // The swerve moved by a twentieth of the width: 2 x (2 - -2) x 0.05.
  EXPECT_NEAR(slider->transform().position().x, 0.4f, 1e-5f);
  // A delta of 526 / 1080 would add about 3.9 to 0.4, well past the limit of 2.
  input().PointerMove({1080, 500});
  Frame();
  EXPECT_FLOAT_EQ(slider->transform().position().x, 2.0f);  // clamped to _maxX
  // A full width to the left gives 2 - 8 = -6, held at -2.
  input().PointerMove({0, 500});
  Frame();
  EXPECT_FLOAT_EQ(slider->transform().position().x, -2.0f);
}

}  // namespace
}  // namespace pellora::PrototypeTemplate
