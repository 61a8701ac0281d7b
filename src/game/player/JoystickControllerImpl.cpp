/*
 * Turns the pointer into a stick vector no longer than one. A press stores the centre, each
 * touching step measures the pointer from that centre in radius units and sends the result, and
 * the release zeroes the stored position. Touching relies on a press having set the centre first.
 */
#include "game/player/JoystickControllerImpl.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "game/player/InputWrapper.h"

namespace pellora::PrototypeTemplate {

namespace {
// A radius that is not a positive distance would divide by zero: fall back to the default, or one pixel
// on a screen without width.
float UsableRadius(float radius) {
  if (std::isfinite(radius) && radius > 0.0f) return radius;
  const float fallback =
      JoystickControllerImpl::DefaultRadius() > 0.0f ? JoystickControllerImpl::DefaultRadius() : 1.0f;
  engine::Log::Error("[JoystickControllerImpl] The radius must be a positive distance, got " +
                     std::to_string(radius) + "; using " + std::to_string(fallback));
  return fallback;
}
}  // namespace

float JoystickControllerImpl::DefaultRadius() {
  return 0.1f * static_cast<float>(engine::Screen::width());
}

JoystickControllerImpl::JoystickControllerImpl(engine::Component* host)
    : JoystickControllerImpl(host, DefaultRadius()) {}

JoystickControllerImpl::JoystickControllerImpl(engine::Component* host, float radius)
    : TouchControllerImpl(host), radius_(UsableRadius(radius)) {}

void JoystickControllerImpl::DoOnTouchStart() {
  centre_ = InputWrapper::Position();
}

void JoystickControllerImpl::DoOnTouching() {
  const glm::vec2 pointer = InputWrapper::Position();
  glm::vec2 p = (pointer - centre_) / radius_;
  _magnitude = glm::length(p);
  // With a radius of 100 and the pointer 150 right of the centre, p is 1.5: it is cut to 1 and the
  // centre moves 50 right. _magnitude keeps the uncut 1.5.
  if (_magnitude > 1.0f) {
    p /= _magnitude;
    centre_ = pointer - p * radius_;
  }
  position_ = p;
  OnJoystickInputReceived.Invoke(p);
}

void JoystickControllerImpl::DoOnTouchEnd() {
  position_ = {0, 0};
}

}  // namespace pellora::PrototypeTemplate
