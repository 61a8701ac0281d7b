// One kind's place in the powerup bar: hidden off the screen's edge while the kind is idle, its icon
// slid in while it is active, and slid further out to show the remaining time ("mm:ss") when the icon is
// tapped or in the last 20 seconds (red then); a revealed time retracts by itself after a delay. The slot
// follows the height of its placeholder in the bar's column, so the bar closes up when a slot leaves.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "game/powerups/PowerupType.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace pellora {

class PowerupUISlot : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 0.4f;
  static constexpr float kRedBelowSeconds = 20.0f;

  // Authored.
  PowerupType _powerupType = PowerupType::PLAYER_SPEED_UP;
  engine::RectTransform* _rectTransform = nullptr;
  engine::Button* _button = nullptr;
  engine::Text* _powerupTimer = nullptr;
  float _delayBeforeAutoHide = 2.5f;

  PowerupType Type() const { return _powerupType; }

  void Setup(engine::RectTransform* followTarget) { _followTarget = followTarget; }
  void Show();
  void Hide();
  void UpdatePowerupTimer(float rawValue, const std::string& durationFormatted);
  void ToggleTimer();
  void ShowTimer();
  void HideTimer();
  void AutoHide();
  void CancelAutoHide();

  bool IsTimerShown() const { return _isTimerShown; }
  std::string AutoHideId() const { return std::string("auto_hide_powerup_") + PowerupTypeName(_powerupType); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::RectTransform* _followTarget = nullptr;
  bool _isTimerShown = false;
  bool _revealAgain = false;  // in the last seconds a retraction is followed by a new reveal
  glm::vec2 _starPos{0};
  glm::vec2 _onlyIconPos{0};
  glm::vec2 _hidePos{0};
};

}  // namespace pellora
