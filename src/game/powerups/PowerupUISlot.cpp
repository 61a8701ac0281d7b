/*
 * Moves one slot between three horizontal positions (hidden, icon only, time revealed) and lets
 * its height drift to its placeholder's. Show and Hide switch between the first two and toggle the
 * placeholder; ShowTimer and HideTimer switch between the last two. A reveal schedules its own
 * retraction, under an id that lets Show, Hide and a tap cancel it. _isTimerShown and _revealAgain
 * link the timer updates with Update, which reveals the time again during the last seconds.
 */
#include "game/powerups/PowerupUISlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pellora {

namespace {
// Equal within the usual float tolerance: a millionth of the larger magnitude, at least eight times the
// smallest positive float.
bool Approximately(float a, float b) {
  // The test is strict, so the tiny floor is what makes two zeros count as equal; around 100 the
  // tolerance is 0.0001.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                    std::numeric_limits<float>::denorm_min() * 8.0f);
}
}  // namespace

void PowerupUISlot::Awake() {
  if (_rectTransform == nullptr) _rectTransform = GetComponent<engine::RectTransform>();
  if (_button != nullptr) _button->onClick.Add([this] { ToggleTimer(); });
  if (_rectTransform != nullptr) {
    // The authored position is the fully revealed one and has to be read before the slot is moved.
    // With x = 100 and a width of 80, icon-only is x = 60 and hidden is x = 20.
    _starPos = _rectTransform->anchoredPosition();
    const float width = _rectTransform->sizeDelta().x;
    _onlyIconPos = {_starPos.x - width / 2.0f, _starPos.y};
    _hidePos = {_starPos.x - width, _starPos.y};
    _rectTransform->SetAnchoredPosition(_hidePos);
  }
  gameObject().SetActive(false);
}

void PowerupUISlot::Show() {
  CancelAutoHide();
  if (_followTarget != nullptr) {
    // Puts the placeholder after its siblings, so a kind activated later follows those already
    // there.
    _followTarget->transform().SetAsLastSibling();
    _followTarget->gameObject().SetActive(true);
  }
  if (_powerupTimer != nullptr) _powerupTimer->gameObject().SetActive(false);
  // The height is copied after the placeholder is activated but before the slot appears at 0.1 s,
  // so the slot does not enter at an old height.
  engine::Tween::DelayedCall(0.05, [this] {
    if (_followTarget != nullptr && _rectTransform != nullptr) {
      _rectTransform->SetAnchoredPosition({_rectTransform->anchoredPosition().x, _followTarget->anchoredPosition().y});
    }
  }).SetLink(this);
  engine::Tween::DelayedCall(0.1, [this] {
    gameObject().SetActive(true);
    if (_rectTransform == nullptr) return;
    engine::UiTweens::AnchorPosX(*_rectTransform, _onlyIconPos.x, kSlideSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetLink(this)
        .OnComplete([this] {
          if (_powerupTimer != nullptr) _powerupTimer->gameObject().SetActive(true);
        });
  }).SetLink(this);
}

void PowerupUISlot::Hide() {
  CancelAutoHide();
  _isTimerShown = false;
  if (_rectTransform == nullptr) return;
  engine::UiTweens::AnchorPosX(*_rectTransform, _hidePos.x, kSlideSeconds)
      .SetEase(engine::Ease::InBack)
      .SetLink(this)
      .OnComplete([this] {
        // Both objects stay active until the slide ends, so the slot is seen leaving and its
        // placeholder keeps its place meanwhile.
        if (_followTarget != nullptr) _followTarget->gameObject().SetActive(false);
        gameObject().SetActive(false);
      });
}

void PowerupUISlot::UpdatePowerupTimer(float rawValue, const std::string& durationFormatted) {
  if (_powerupTimer == nullptr) return;
  // 0 and 20 themselves are excluded: 19.9 is red and revealed, while 0 is white and clears
  // _revealAgain, which stops the repeated reveals.
  const bool lastSeconds = rawValue > 0.0f && rawValue < kRedBelowSeconds;
  if (lastSeconds && !_isTimerShown) ShowTimer();
  _revealAgain = lastSeconds;
  _powerupTimer->SetColor(lastSeconds ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1));
  _powerupTimer->SetText(durationFormatted);
}

void PowerupUISlot::ToggleTimer() {
  CancelAutoHide();
  if (_isTimerShown) {
    HideTimer();
  } else {
    ShowTimer();
  }
}

void PowerupUISlot::ShowTimer() {
  // Set before the slide starts, so callers that test the flag during it do not begin a second
  // reveal.
  _isTimerShown = true;
  if (_rectTransform == nullptr) return;
  engine::UiTweens::AnchorPosX(*_rectTransform, _starPos.x, kSlideSeconds)
      .SetEase(engine::Ease::OutBack)
      .SetLink(this)
      .OnComplete([this] { AutoHide(); });
}

void PowerupUISlot::AutoHide() {
  // Runs once the reveal slide is complete, so with the default delay the time retracts about 2.9
  // s after ShowTimer (0.4 + 2.5).
  engine::Tween::DelayedCall(_delayBeforeAutoHide, [this] { HideTimer(); }).SetId(AutoHideId()).SetLink(this);
}

// The pending call is found by its id, which is built from the kind's name, so two slots of one
// kind would share it.
void PowerupUISlot::CancelAutoHide() { runtime().System<engine::TweenManager>().Kill(AutoHideId()); }

void PowerupUISlot::HideTimer() {
  _isTimerShown = false;
  if (_rectTransform == nullptr) return;
  engine::UiTweens::AnchorPosX(*_rectTransform, _onlyIconPos.x, kSlideSeconds)
      .SetEase(engine::Ease::InBack)
      .SetLink(this);
}

void PowerupUISlot::Update() {
  if (_revealAgain && !_isTimerShown) ShowTimer();
  if (_followTarget == nullptr || _rectTransform == nullptr) return;
  const float targetY = _followTarget->anchoredPosition().y;
  const glm::vec2 at = _rectTransform->anchoredPosition();
  if (Approximately(at.y, targetY)) return;
  // Covers a share of the remaining gap per frame, 20% for a 0.02 s step. The clamp makes a step
  // of 0.1 s or longer land on the target instead of past it.
  const float t = std::clamp(10.0f * engine::Time::DeltaTime(), 0.0f, 1.0f);
  _rectTransform->SetAnchoredPosition({at.x, at.y + (targetY - at.y) * t});
}

}  // namespace pellora
