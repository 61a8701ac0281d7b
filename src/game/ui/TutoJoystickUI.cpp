/*
 * Places the hand each frame from the time since start; Show and Hide switch this and the trail.
 */
#include "game/ui/TutoJoystickUI.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TutoTrailUI.h"

namespace pellora {

// The divisor stays between 1 and 2. Angle 0 gives (r, 0), a quarter turn the centre.
glm::vec2 TutoJoystickUI::Lemniscate(float r, float a) {
  const float s = std::sin(a);
  const float c = std::cos(a);
  const float d = 1.0f + s * s;
  return {r * c / d, r * s * c / d};
}

void TutoJoystickUI::Show() {
  shown = true;
  if (trail != nullptr) trail->Show();
}

void TutoJoystickUI::Hide() {
  shown = false;
  if (trail != nullptr) trail->Hide();
}

void TutoJoystickUI::Update() {
  if (!shown || hand == nullptr) return;
  // At speed 1.5 a full figure, 2 pi, takes about 1.33 seconds.
  const float a = static_cast<float>(engine::Time::TimeSinceStart()) * std::numbers::pi_v<float> * speed;
  hand->SetAnchoredPosition(Lemniscate(radius, a));
}

}  // namespace pellora
