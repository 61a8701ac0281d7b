// A portrait screen (1080 x 1920 pixels) with a screen-space canvas at two pixels per unit, and a
// joystick on a full-screen rectangle, injected with the scene's FSMManager: its amplitude is 50 units
// (100 pixels) and its dead zone 10 units (20 pixels). The container rests at (0, -300) units.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiInput.h"
#include "game/app/FSMManager.h"
#include "game/player/IJoystickController.h"
#include "game/player/VisualJoystick.h"

namespace pellora::test {

// What the player would be told, in order.
struct RecordingController : IJoystickController {
  int downs = 0;
  int ups = 0;
  std::vector<glm::vec2> directions;
  void OnTouchDown() override { ++downs; }
  void OnTouch(glm::vec2 direction) override { directions.push_back(direction); }
  void OnTouchUp() override { ++ups; }
};

class JoystickScene {
 public:
  static constexpr float kAmplitude = 50.0f;
  static constexpr float kDeadZone = 10.0f;
  static constexpr float kPixelsPerUnit = 2.0f;
  static constexpr glm::vec2 kRest{0.0f, -300.0f};

  explicit JoystickScene(bool lock = true) {
    engine::Screen::SetSize(1080, 1920);
    container.BindInstance<FSMManager>(fsm);
    engine::GameObject* canvasObject = scene.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->SetScaleFactor(kPixelsPerUnit);

    engine::GameObject* area = scene.CreateGameObject("Joystick", canvasObject);
    area->SetActive(false);
    auto* rect = area->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    area->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
    group = area->AddComponent<engine::CanvasGroup>();
    joystick = area->AddComponent<VisualJoystick>();

    engine::GameObject* base = scene.CreateGameObject("Container", area);
    containerTr = base->AddComponent<engine::RectTransform>();
    containerTr->SetAnchoredPosition(kRest);
    dotTr = scene.CreateGameObject("Dot", base)->AddComponent<engine::RectTransform>();

    joystick->m_Lock = lock;
    joystick->m_Amplitude = kAmplitude;
    joystick->m_DeadZone = kDeadZone;
    joystick->m_ContainerTr = containerTr;
    joystick->m_DotTr = dotTr;
    joystick->Inject(container);
    joystick->Register(&controller);
    area->SetActive(true);
    Frame();
  }
  ~JoystickScene() { engine::Screen::Reset(); }
  JoystickScene(const JoystickScene&) = delete;
  JoystickScene& operator=(const JoystickScene&) = delete;

  // Screen pixels of a point given in the joystick rectangle's units (its centre is the screen's).
  static glm::vec2 Screen(glm::vec2 local) { return glm::vec2(540, 960) + local * kPixelsPerUnit; }

  void Frame(int count = 1) { runtime.Advance(count * runtime.FrameDuration()); }
  engine::UiInput& input() { return runtime.System<engine::UiInput>(); }
  void Down(glm::vec2 local, int id = 0) { input().PointerDown(Screen(local), id); }
  void Move(glm::vec2 local, int id = 0) { input().PointerMove(Screen(local), id); }
  void Up(glm::vec2 local, int id = 0) { input().PointerUp(Screen(local), id); }
  bool ContainerShown() const { return containerTr->gameObject().activeSelf(); }

  // The scene's services outlive the runtime's objects, as in the game.
  FSMManager fsm;
  engine::di::Container container;
  RecordingController controller;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("game");
  VisualJoystick* joystick = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::RectTransform* containerTr = nullptr;
  engine::RectTransform* dotTr = nullptr;
};

inline void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace pellora::test
