// A press on a button goes to the button alone; a press that starts on the floating joystick steers and
// never clicks a button it is released over.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiInput.h"
#include "game/player/IJoystickController.h"
#include "game/player/VisualJoystick.h"

namespace {

// Stands in for the player and only counts the joystick's callbacks. Zero downs means the joystick
// never took the press, while zero moves with one down would mean a press without steering.
struct Steering : pellora::IJoystickController {
  int downs = 0, ups = 0, moves = 0;
  void OnTouchDown() override { ++downs; }
  void OnTouch(glm::vec2 /*direction*/) override { ++moves; }
  void OnTouchUp() override { ++ups; }
};

struct Hud {
  engine::Runtime runtime;
  Steering player;
  pellora::VisualJoystick* joystick = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;

  Hud() {
    engine::Screen::SetSize(1280, 720);
    engine::Scene& scene = runtime.CreateScene("Game", 1);
    engine::GameObject* canvas = scene.CreateGameObject("Interface");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    // The joystick covers the screen; the button, a later sibling, lies on top of it at the upper right.
    engine::GameObject* stick = scene.CreateGameObject("Joystick", canvas, false);
    auto* area = stick->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a size delta of zero make the rectangle as large as its
    // parent, so a press at any point of the 1280 by 720 screen can land on the joystick.
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    stick->AddComponent<engine::CanvasGroup>();
    // Alpha 0 hides the image, yet the joystick still takes the press at the screen's centre in
    // the second test.
    stick->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
    engine::GameObject* container = scene.CreateGameObject("Container", stick);
    engine::GameObject* dot = scene.CreateGameObject("Dot", container);
    joystick = stick->AddComponent<pellora::VisualJoystick>();
    joystick->m_Amplitude = 70;
    joystick->m_DeadZone = 10;
    joystick->m_ContainerTr = container->AddComponent<engine::RectTransform>();
    joystick->m_DotTr = dot->AddComponent<engine::RectTransform>();
    // Switched on only now, when the amplitude, dead zone and both transforms are set, so the
    // joystick does not wake with empty fields.
    stick->SetActive(true);
    joystick->Register(&player);

    engine::GameObject* settings = scene.CreateGameObject("Settings", canvas);
    auto* rect = settings->AddComponent<engine::RectTransform>();
    // Anchored to the upper right corner and moved in by 60 on both axes, the button sits around
    // (1280 - 60, 720 - 60) = (1220, 660), the point both tests use.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetAnchoredPosition({-60, -60});
    rect->SetSizeDelta({80, 80});
    settings->AddComponent<engine::Image>();
    button = settings->AddComponent<engine::Button>();
    // The handler keeps a pointer to this Hud, so a Hud must stay where it was built.
    button->onClick.Add([this] { ++clicks; });
    runtime.Advance(0.05);
  }
  // The screen size is shared by the whole process; without the reset the next test would start
  // with this one.
  ~Hud() { engine::Screen::Reset(); }
  engine::UiInput& ui() { return runtime.System<engine::UiInput>(); }
};

TEST(PointerRouting, APressOnAButtonClicksItAndLeavesTheJoystickAlone) {
  Hud hud;
  const glm::vec2 onButton{1220, 660};
  hud.ui().PointerDown(onButton);
  // Gives the joystick a frame in which it could pick up the press, so the checks for no touch and
  // no steering mean something.
  hud.runtime.Advance(0.05);
  EXPECT_FALSE(hud.joystick->IsTouching());
  hud.ui().PointerUp(onButton);
  EXPECT_EQ(hud.clicks, 1);
  EXPECT_EQ(hud.player.downs, 0);
  EXPECT_EQ(hud.player.moves, 0);
}

TEST(PointerRouting, APressThatStartsOnTheJoystickNeverClicksAButton) {
  Hud hud;
  hud.ui().PointerDown({640, 360});
  hud.runtime.Advance(0.05);
  EXPECT_TRUE(hud.joystick->IsTouching());
  EXPECT_EQ(hud.player.downs, 1);
  // Dragged onto the button and let go there.
  hud.ui().PointerMove({1220, 660});
  hud.runtime.Advance(0.05);
  // The drag covers 580 by 300, about 653 in length against a dead zone of 10, so a direction must
  // have been reported.
  EXPECT_GT(hud.player.moves, 0);
  hud.ui().PointerUp({1220, 660});
  // The release is over the button, but a click also needs the press to have begun there.
  EXPECT_EQ(hud.clicks, 0);
  EXPECT_FALSE(hud.joystick->IsTouching());
  EXPECT_GE(hud.player.ups, 1);
}

}  // namespace
