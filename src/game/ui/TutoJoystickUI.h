// The joystick tutorial's hand: while shown it draws a figure of eight (a lemniscate of `radius`) at
// `speed` half-turns per second, trailing its trail.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "game/ui/ITutoUI.h"

namespace engine {
class RectTransform;
}

namespace pellora {

class TutoTrailUI;

class TutoJoystickUI : public engine::Component, public ITutoUI {
 public:
  // Authored.
  engine::RectTransform* hand = nullptr;
  TutoTrailUI* trail = nullptr;
  float radius = 200;
  float speed = 1.5f;

  void Show() override;
  void Hide() override;
  void Update() override;

  bool IsShown() const { return shown; }
  // The hand's place at angle a.
  static glm::vec2 Lemniscate(float radius, float angle);

 private:
  bool shown = false;
};

}  // namespace pellora
