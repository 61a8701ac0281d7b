/*
 * Drives an on-screen joystick with simulated fingers and checks both what it draws and what it
 * tells its controller. Down, Move and Up hand it pointer events, while directions go out as
 * frames run, so a test calls Frame after Move before it looks at the knob or at the directions
 * sent. The scene's controller records presses, releases and directions, and the tests compare
 * those records after popups, deactivation, a second finger or the destruction of an object. The
 * cases work with an amplitude of 50 units and a dead zone of 10.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/player/JoystickTestScene.h"

namespace pellora::test {
namespace {

using Scene = JoystickScene;

TEST(VisualJoystick, PressPlacesTheBaseUnderTheFingerAndReleaseResetsIt) {
  Scene s;
  EXPECT_FLOAT_EQ(s.group->alpha(), 1.0f);  // shown once the scene starts
  EXPECT_FALSE(s.ContainerShown());

  s.Down({100, 200});
  EXPECT_TRUE(s.joystick->IsTouching());
  EXPECT_TRUE(s.ContainerShown());
  ExpectVec(s.containerTr->anchoredPosition(), {100, 200}, "base under the finger");
  EXPECT_EQ(s.controller.downs, 1);

  s.Move({130, 200});
  s.Frame();
  ExpectVec(s.dotTr->anchoredPosition(), {30, 0}, "knob");
  // One frame has run since the press, so exactly one direction was sent. Its length is 1 although
  // the knob is only 30 of 50 units out.
  ASSERT_EQ(s.controller.directions.size(), 1u);
  ExpectVec(s.controller.directions.back(), {1, 0}, "direction");

  s.Up({130, 200});
  EXPECT_FALSE(s.joystick->IsTouching());
  EXPECT_FALSE(s.ContainerShown());
  ExpectVec(s.containerTr->anchoredPosition(), Scene::kRest, "base back at rest");
  ExpectVec(s.dotTr->anchoredPosition(), {0, 0}, "knob centred");
  ExpectVec(s.joystick->GetJoystickPosition(), {0, 0}, "position");
  ExpectVec(s.joystick->GetJoystickDirection(), {0, 0}, "direction");
  EXPECT_EQ(s.controller.ups, 1);
  s.Frame(3);
  EXPECT_EQ(s.controller.directions.size(), 1u);  // nothing more once released
}

// The finger moves `offset` units from where it went down; one frame later the joystick has settled.
struct DragCase {
  const char* name;
  bool lock;
  glm::vec2 offset;
  glm::vec2 knob;
  glm::vec2 position;
  glm::vec2 direction;
  glm::vec2 baseMoved;
};

// Position is the knob's offset divided by the amplitude, so {30, 0} reads as 0.6, while direction
// is that offset normalised, or zero inside the dead zone. For {48, 64} the finger is 80 units
// away: the knob is cut to 50 units at {30, 40}, and in free mode the base makes up the other 30
// by moving {18, 24}. In lock mode the base keeps its place and the excess is dropped.
TEST(VisualJoystick, DragsTheKnobWithinTheAmplitude) {
  const glm::vec2 start{-40, 60};
  const DragCase cases[] = {
      {"inside, lock", true, {30, 0}, {30, 0}, {0.6f, 0}, {1, 0}, {0, 0}},
      {"inside, free", false, {0, -40}, {0, -40}, {0, -0.8f}, {0, -1}, {0, 0}},
      {"beyond, lock: base stays", true, {48, 64}, {30, 40}, {0.6f, 0.8f}, {0.6f, 0.8f}, {0, 0}},
      {"beyond, free: base follows", false, {48, 64}, {30, 40}, {0.6f, 0.8f}, {0.6f, 0.8f}, {18, 24}},
      {"on the rim, free", false, {-50, 0}, {-50, 0}, {-1, 0}, {-1, 0}, {0, 0}},
      {"inside the dead zone", true, {6, 0}, {6, 0}, {0.12f, 0}, {0, 0}, {0, 0}},
      {"on the dead zone's edge", true, {0, 10}, {0, 10}, {0, 0.2f}, {0, 1}, {0, 0}},
      {"not moved", false, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {"far beyond, free", false, {-300, -400}, {-30, -40}, {-0.6f, -0.8f}, {-0.6f, -0.8f}, {-270, -360}},
  };
  for (const DragCase& c : cases) {
    Scene s(c.lock);
    s.Down(start);
    s.Move(start + c.offset);
    s.Frame();
    ExpectVec(s.dotTr->anchoredPosition(), c.knob, c.name);
    ExpectVec(s.joystick->GetJoystickPosition(), c.position, c.name);
    ExpectVec(s.joystick->GetJoystickDirection(), c.direction, c.name);
    ExpectVec(s.containerTr->anchoredPosition(), start + c.baseMoved, c.name);
    ASSERT_FALSE(s.controller.directions.empty()) << c.name;
    ExpectVec(s.controller.directions.back(), c.direction, c.name);
    const float length = glm::length(s.controller.directions.back());
    // The exact comparison with 0 is deliberate: a short leftover direction of length 0.1, say,
    // fails here, since the accepted lengths are zero itself and 1 within rounding.
    EXPECT_TRUE(length == 0.0f || std::abs(length - 1.0f) < 1e-5f) << c.name << ": only unit or zero is sent";
  }
}

TEST(VisualJoystick, FreeModeKeepsTheFingerOnTheRimAsTheBaseIsDragged) {
  Scene s(false);
  s.Down({0, 0});
  // Each leg ends more than 50 units from where the base then stands, so the base has to move each
  // time. The first leg to {120, 0} leaves it at {70, 0}, with the knob at {50, 0}.
  const glm::vec2 path[] = {{120, 0}, {120, 140}, {-60, 140}};
  for (glm::vec2 finger : path) {
    s.Move(finger);
    s.Frame();
    const glm::vec2 base = s.containerTr->anchoredPosition();
    EXPECT_NEAR(glm::length(finger - base), Scene::kAmplitude, 1e-3f);
    ExpectVec(base + s.dotTr->anchoredPosition(), finger, "knob under the finger");
  }
  // Back inside the amplitude: the base stays and the knob follows the finger.
  const glm::vec2 base = s.containerTr->anchoredPosition();
  const glm::vec2 inside = base + glm::vec2(-20, 10);
  s.Move(inside);
  s.Frame();
  ExpectVec(s.containerTr->anchoredPosition(), base, "base");
  ExpectVec(s.dotTr->anchoredPosition(), {-20, 10}, "knob");
}

TEST(VisualJoystick, AFingerInsideTheDeadZoneSendsZeroEveryFrame) {
  Scene s;
  s.Down({0, 0});
  // The finger is about 7 units out, short of the dead zone's 10. Zero is still sent in each of
  // the five frames instead of nothing, so the controller keeps hearing of the held finger.
  s.Move({5, -5});
  s.Frame(5);
  ASSERT_EQ(s.controller.directions.size(), 5u);
  for (glm::vec2 d : s.controller.directions) ExpectVec(d, {0, 0}, "dead zone");
  ExpectVec(s.dotTr->anchoredPosition(), {5, -5}, "the knob still follows");
}

class VisualJoystickPhases : public testing::TestWithParam<GamePhase> {};

TEST_P(VisualJoystickPhases, LeavingGameMidDragResetsAndIgnoresTheRestOfTheDrag) {
  Scene s;
  s.Down({0, 0});
  s.Move({40, 0});
  s.Frame();
  const std::size_t sent = s.controller.directions.size();

  s.fsm.ChangePhase(GetParam());
  EXPECT_EQ(s.controller.ups, 1);  // the player stops
  EXPECT_FALSE(s.joystick->IsTouching());
  EXPECT_FALSE(s.ContainerShown());

  s.Move({0, 40});
  s.Frame(3);
  s.Up({0, 40});
  // A new press during the popup is ignored as well, so this finger is unknown to the joystick
  // when Game returns.
  s.Down({10, 10});
  s.Frame();
  EXPECT_EQ(s.controller.directions.size(), sent);
  EXPECT_EQ(s.controller.downs, 1);
  EXPECT_EQ(s.controller.ups, 1);
  EXPECT_FALSE(s.ContainerShown());

  // Back in the game the finger that is still down does not steer: it must be put down again.
  s.fsm.ChangePhase(GamePhase::Game);
  s.Frame(2);
  EXPECT_EQ(s.controller.directions.size(), sent);
  EXPECT_EQ(s.controller.ups, 1);  // entering Game resets nothing
  s.Up({10, 10});
  s.Down({-20, 0});
  s.Move({-20, 30});
  s.Frame();
  EXPECT_EQ(s.controller.downs, 2);
  ExpectVec(s.controller.directions.back(), {0, 1}, "steers again");
}

INSTANTIATE_TEST_SUITE_P(Popups, VisualJoystickPhases,
                         testing::Values(GamePhase::PopupStationUpgrade, GamePhase::PopupSettings,
                                         GamePhase::PopupModal),
                         [](const testing::TestParamInfo<GamePhase>& phase) {
                           // GoogleTest makes this string part of the test name, so it must be
                           // unique per phase and hold only letters, digits and underscores.
                           return ToString(phase.param);
                         });

TEST(VisualJoystick, DeactivateRefusesInputUntilActivatedAndANewPress) {
  Scene s;
  s.joystick->Deactivate();  // no finger down: the controller is told anyway
  EXPECT_EQ(s.controller.ups, 1);
  EXPECT_FALSE(s.joystick->IsActive());

  s.Down({0, 0});
  s.Move({40, 0});
  s.Frame(2);
  EXPECT_EQ(s.controller.downs, 0);
  EXPECT_TRUE(s.controller.directions.empty());

  // Released after Activate, without a press the joystick saw: a harmless reset.
  s.joystick->Activate();
  s.Frame();
  EXPECT_TRUE(s.controller.directions.empty());
  s.Up({40, 0});
  // The count follows calls, not completed drags: 1 from the first Deactivate, 2 from this
  // release, which no accepted press preceded, and 3 from the Deactivate in mid-drag below.
  EXPECT_EQ(s.controller.ups, 2);
  EXPECT_FALSE(s.ContainerShown());

  s.Down({0, 0});
  s.Move({0, -40});
  s.Frame();
  s.joystick->Deactivate();  // mid-drag, as a full-screen ad does
  EXPECT_EQ(s.controller.ups, 3);
  EXPECT_FALSE(s.joystick->IsTouching());
  s.Frame(2);
  s.Up({0, -40});
  EXPECT_EQ(s.controller.ups, 3);  // ignored while deactivated
  EXPECT_EQ(s.controller.directions.size(), 1u);
}

TEST(VisualJoystick, OnlyTheFingerThatPressedSteersAndReleases) {
  Scene s;
  s.Down({0, 0}, 0);
  s.Down({200, 200}, 1);  // a second finger elsewhere on the rectangle
  ExpectVec(s.containerTr->anchoredPosition(), {0, 0}, "base stays under the first finger");
  EXPECT_EQ(s.controller.downs, 1);
  s.Move({230, 200}, 1);
  s.Move({0, 30}, 0);
  s.Frame();
  ExpectVec(s.controller.directions.back(), {0, 1}, "first finger steers");
  // Lifting finger 1 must not end the drag of finger 0, so no release is reported until finger 0
  // lifts.
  s.Up({230, 200}, 1);
  EXPECT_TRUE(s.joystick->IsTouching());
  EXPECT_EQ(s.controller.ups, 0);
  s.Up({0, 30}, 0);
  EXPECT_FALSE(s.joystick->IsTouching());
  EXPECT_EQ(s.controller.ups, 1);
}

TEST(VisualJoystick, HideIsAppearanceOnly) {
  Scene s;
  s.joystick->Hide();
  EXPECT_FLOAT_EQ(s.group->alpha(), 0.0f);
  s.Down({0, 0});
  s.Move({20, 0});
  s.Frame();
  EXPECT_EQ(s.controller.directions.size(), 1u);
  s.joystick->Show();
  EXPECT_FLOAT_EQ(s.group->alpha(), 1.0f);
}

struct ComponentController : engine::Component, IJoystickController {
  // Points at a counter owned by the test, because the component is already destroyed when the
  // count is last read. It must be set before OnTouchUp can run, which increments through it
  // unchecked.
  int* ups = nullptr;
  void OnTouchDown() override {}
  void OnTouch(glm::vec2) override {}
  void OnTouchUp() override { ++*ups; }
};

TEST(VisualJoystick, ADestroyedControllerIsNoLongerCalled) {
  Scene s;
  int ups = 0;
  auto* player = s.scene.CreateGameObject("Player")->AddComponent<ComponentController>();
  player->ups = &ups;
  s.joystick->Register(player);
  s.joystick->Reset();
  EXPECT_EQ(ups, 1);
  s.runtime.DestroyImmediate(&player->gameObject());
  s.fsm.ChangePhase(GamePhase::PopupSettings);  // would reach the dead player
  s.Down({0, 0});
  s.Frame();
  EXPECT_EQ(ups, 1);
  s.joystick->Register(nullptr);
  s.joystick->Deactivate();
}

TEST(VisualJoystick, IsTheSceneSingletonAndStopsListeningWhenDestroyed) {
  Scene s;
  EXPECT_EQ(VisualJoystick::Instance(), s.joystick);
  s.runtime.DestroyImmediate(&s.joystick->gameObject());
  EXPECT_EQ(VisualJoystick::Instance(), nullptr);
  // An empty event means the joystick took its phase handler off; otherwise the phase change below
  // would call into a destroyed object.
  EXPECT_TRUE(s.fsm.onGamePhaseChanged.Empty());
  s.fsm.ChangePhase(GamePhase::PopupModal);
  EXPECT_EQ(s.controller.ups, 0);
}

TEST(VisualJoystick, ABadAuthoredDistanceIsLoggedAndReadAsZero) {
  engine::LogCapture capture;
  engine::Runtime runtime;
  auto* object = runtime.CreateScene("s").CreateGameObject("Joystick");
  // The object stays inactive until both fields are set, since the values are checked and
  // corrected on activation.
  object->SetActive(false);
  object->AddComponent<engine::RectTransform>();
  auto* joystick = object->AddComponent<VisualJoystick>();
  joystick->m_Amplitude = -5.0f;
  joystick->m_DeadZone = std::numeric_limits<float>::quiet_NaN();
  object->SetActive(true);
  EXPECT_EQ(joystick->m_Amplitude, 0.0f);
  // NaN compares unequal even to itself, so this equality holds only once the value has been
  // replaced.
  EXPECT_EQ(joystick->m_DeadZone, 0.0f);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "[VisualJoystick] m_Amplitude must be"), 1u);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "[VisualJoystick] m_DeadZone must be"), 1u);
  // Neither the missing container nor the missing phase holder stops it.
  joystick->Deactivate();
  runtime.Advance(0.1);
}

}  // namespace
}  // namespace pellora::test
