/*
 * Steers from a single finger by combining events with polling. OnPointerDown claims the finger
 * and places the base, then Update reads that finger's position each frame and turns its offset
 * from the base into the knob, _position and _direction. Reset is the common way out for a lifted
 * finger, Deactivate and a phase other than Game. Inject has to run before Awake, which subscribes
 * to the phase event through the injected manager.
 */
#include "game/player/VisualJoystick.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/app/FSMManager.h"

namespace pellora {

namespace {

// At or below this length an offset counts as no direction, which keeps Update from dividing by
// zero.
constexpr float kMinimumOffset = 0.00001f;

// Amplitude and dead zone are distances: a negative or non-finite value from the scene reads as 0.
float AuthoredDistance(float value, const char* field) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  engine::Log::Error(std::string("[VisualJoystick] ") + field +
                     " must be a finite distance of at least 0, got " + std::to_string(value) + "; using 0");
  return 0.0f;
}

}  // namespace

void VisualJoystick::Inject(const engine::di::Container& container) {
  _fsmManager = &container.Resolve<FSMManager>();
}

void VisualJoystick::Awake() {
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  _transform = GetComponent<engine::RectTransform>();
  if (_transform == nullptr)
    engine::Log::Error("[VisualJoystick] No RectTransform on the joystick; touches are ignored");
  if (m_ContainerTr == nullptr || m_DotTr == nullptr) {
    engine::Log::Error("[VisualJoystick] m_ContainerTr or m_DotTr is not set; the joystick is not drawn");
  }
  // Both values are cleaned before Update compares lengths with them. An amplitude of 0 is
  // allowed: the strict comparison in Update then takes the rim branch, so nothing is divided by
  // it.
  m_Amplitude = AuthoredDistance(m_Amplitude, "m_Amplitude");
  m_DeadZone = AuthoredDistance(m_DeadZone, "m_DeadZone");

  _isTouching = false;
  if (m_ContainerTr != nullptr) {
    // Remembered before any touch moves the base, because Reset returns it here.
    _startPosition = m_ContainerTr->anchoredPosition();
    m_ContainerTr->gameObject().SetActive(false);
  }
  if (_fsmManager != nullptr) {
    // The handler holds a weak reference and checks it on each call, so a phase change after the
    // joystick is gone does nothing.
    engine::Ref<VisualJoystick> self(this);
    phaseToken_ = _fsmManager->onGamePhaseChanged.Add([self](GamePhase previous, GamePhase next) {
      if (VisualJoystick* joystick = self.Get()) joystick->OnGamePhaseChanged(previous, next);
    });
    subscribed_ = true;
  } else {
    engine::Log::Error(
        "[VisualJoystick] No FSMManager was injected; the joystick takes input in every phase");
  }
  _enable = true;
}

void VisualJoystick::Start() {
  Show();
}

void VisualJoystick::OnDestroy() {
  if (subscribed_ && _fsmManager != nullptr) _fsmManager->onGamePhaseChanged.Remove(phaseToken_);
  subscribed_ = false;
  SingletonMB<VisualJoystick>::OnDestroy();
}

void VisualJoystick::Show() {
  if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(1.0f);
}

void VisualJoystick::Hide() {
  if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(0.0f);
}

void VisualJoystick::Activate() {
  _enable = true;
}

// A later Activate does not resume the old touch: _isTouching is cleared here, so steering needs a
// new pointer down.
void VisualJoystick::Deactivate() {
  _enable = false;
  Reset();
}

// State is cleared before OnTouchUp, so a controller that reads the joystick from that call sees
// zero. OnTouchUp is sent even when no finger was down, so receivers must accept repeated calls.
void VisualJoystick::Reset() {
  if (m_ContainerTr != nullptr) m_ContainerTr->gameObject().SetActive(false);
  _isTouching = false;
  if (m_ContainerTr != nullptr) m_ContainerTr->SetAnchoredPosition(_startPosition);
  if (m_DotTr != nullptr) m_DotTr->SetAnchoredPosition({0, 0});
  _position = {0, 0};
  _direction = {0, 0};
  if (IJoystickController* controller = Controller()) controller->OnTouchUp();
}

void VisualJoystick::Register(IJoystickController* controller) {
  _joystickController = controller;
  // The cast of a null controller is null as well, so clearing takes the same path. A receiver
  // that is not a component is kept as a plain pointer and must be cleared here before it dies.
  auto* component = dynamic_cast<engine::Component*>(controller);
  controllerIsComponent_ = component != nullptr;
  controllerComponent_ = component;
}

IJoystickController* VisualJoystick::Controller() const {
  // The flag tells a destroyed component from a receiver that never was one; both have an empty
  // controllerComponent_.
  if (controllerIsComponent_ && controllerComponent_.Get() == nullptr) return nullptr;
  return _joystickController;
}

bool VisualJoystick::InGame() const {
  return _fsmManager == nullptr || _fsmManager->CurrentPhase() == GamePhase::Game;
}

void VisualJoystick::OnGamePhaseChanged(GamePhase /*previous*/, GamePhase next) {
  // Outside Game both Update and OnPointerUp return early, so a finger still held would otherwise
  // leave the joystick shown and touching.
  if (next != GamePhase::Game) Reset();
}

void VisualJoystick::OnPointerDown(const engine::PointerEventData& event) {
  if (!InGame() || !_enable) return;
  // One finger steers: another finger put down meanwhile neither moves nor releases the joystick.
  if (_isTouching && event.pointerId != pointerId_) return;
  glm::vec2 local{0, 0};
  // Converted before any state changes, so a point that cannot be mapped leaves the joystick as it
  // was.
  if (_transform == nullptr || !_transform->ScreenPointToLocalPoint(event.position, local)) return;

  pointerId_ = event.pointerId;
  _isTouching = true;
  if (m_ContainerTr != nullptr) m_ContainerTr->SetAnchoredPosition(local);
  _position = {0, 0};
  _direction = {0, 0};
  if (m_ContainerTr != nullptr) m_ContainerTr->gameObject().SetActive(true);
  if (IJoystickController* controller = Controller()) controller->OnTouchDown();
}

void VisualJoystick::OnPointerUp(const engine::PointerEventData& event) {
  if (_isTouching && event.pointerId != pointerId_) return;
  if (InGame() && _enable) Reset();
}

void VisualJoystick::Update() {
  if (!InGame() || !_enable || !_isTouching) return;
  std::optional<glm::vec2> screen = runtime().System<engine::UiInput>().pointerPosition(pointerId_);
  glm::vec2 local{0, 0};
  // Without a usable position the frame is skipped: the last direction stays and OnTouch is not
  // called.
  if (!screen || _transform == nullptr || !_transform->ScreenPointToLocalPoint(*screen, local)) return;

  const glm::vec2 base = m_ContainerTr != nullptr ? m_ContainerTr->anchoredPosition() : _startPosition;
  const glm::vec2 offset = local - base;
  const float m = glm::length(offset);
  const glm::vec2 n = m <= kMinimumOffset ? glm::vec2(0, 0) : offset / m;

  glm::vec2 knob{0, 0};
  // With amplitude 100 and offset (30, 40), m is 50 and n is (0.6, 0.8), so the knob sits at (30,
  // 40) and _position is (0.3, 0.4). With offset (120, 160), m is 200: the knob stops at (60, 80),
  // _position is n, and a free base moves by (60, 80).
  if (m < m_Amplitude) {
    knob = offset;
    _position = n * m / m_Amplitude;
  } else {
    // On or beyond the rim; in free mode the base follows so the finger stays one amplitude away.
    if (!m_Lock && m_ContainerTr != nullptr) m_ContainerTr->SetAnchoredPosition(base + n * (m - m_Amplitude));
    knob = n * m_Amplitude;
    _position = n;
  }
  if (m_DotTr != nullptr) m_DotTr->SetAnchoredPosition(knob);

  // The direction has full length however far the finger is dragged; only _position carries the
  // distance. The dead zone does not affect the knob or _position.
  _direction = m < m_DeadZone ? glm::vec2(0, 0) : n;
  if (IJoystickController* controller = Controller()) controller->OnTouch(_direction);
}

}  // namespace pellora
