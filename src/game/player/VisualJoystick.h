// The floating on-screen joystick, on a full-screen interface rectangle: a finger put down anywhere on it
// places the base under the finger, dragging moves the knob, lifting hides it again. While the finger is
// down it sends the registered controller (the player) a unit direction, or zero inside the dead zone,
// every frame. It takes input only in the game phase Game and while activated; popups and full-screen
// ads deactivate it while they are shown.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/ui/PointerHandlers.h"
#include "game/app/GamePhase.h"
#include "game/app/SingletonMB.h"
#include "game/player/IJoystickController.h"

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace pellora {

class FSMManager;

class VisualJoystick : public SingletonMB<VisualJoystick>,
                       public engine::di::Injectable,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
 public:
  // Authored: true keeps the base where the finger went down, false drags it behind the finger.
  bool m_Lock = true;
  // Radius of the knob's travel and the offset below which no direction is sent, both in the local units
  // of the joystick's rectangle (so they scale with the interface).
  float m_Amplitude = 0.0f;
  float m_DeadZone = 0.0f;
  // Base and knob together (shown only while touching), and the knob, a child of the container.
  engine::RectTransform* m_ContainerTr = nullptr;
  engine::RectTransform* m_DotTr = nullptr;
  // Kept for scenes that author it; the screen-space overlay converts points without a camera.
  engine::Camera* m_Camera = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;

  // Appearance only: input is still processed while hidden.
  void Show();
  void Hide();
  void Activate();
  // Refuses input and resets (the controller is told the touch is up).
  void Deactivate();
  void Reset();

  // Passing none clears the receiver. A receiver that is a component is held weakly.
  void Register(IJoystickController* controller);

  // The knob's offset in amplitude units (length at most 1), and the direction last sent.
  glm::vec2 GetJoystickPosition() const { return _position; }
  glm::vec2 GetJoystickDirection() const { return _direction; }
  bool IsTouching() const { return _isTouching; }
  bool IsActive() const { return _enable; }

 private:
  bool InGame() const;
  IJoystickController* Controller() const;
  void OnGamePhaseChanged(GamePhase previous, GamePhase next);

  FSMManager* _fsmManager = nullptr;
  engine::CanvasGroup* _canvasGroup = nullptr;
  engine::RectTransform* _transform = nullptr;
  IJoystickController* _joystickController = nullptr;
  // Set when the receiver is a component, so that a destroyed player is never called.
  engine::Ref<engine::Component> controllerComponent_;
  bool controllerIsComponent_ = false;

  bool _enable = true;
  bool _isTouching = false;
  glm::vec2 _startPosition{0, 0};
  glm::vec2 _position{0, 0};
  glm::vec2 _direction{0, 0};

  // The finger that put the joystick down; other fingers do not move or release it.
  int pointerId_ = 0;
  engine::EventToken phaseToken_ = 0;
  bool subscribed_ = false;
};

}  // namespace pellora
