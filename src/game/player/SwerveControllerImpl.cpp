/*
 * Turns pointer movement between touch frames into a signed share of the screen width and sends it
 * to the swerve listeners.
 */
#include "game/player/SwerveControllerImpl.h"

#include "engine/ui/Screen.h"
#include "game/player/InputWrapper.h"

namespace pellora::PrototypeTemplate {

void SwerveControllerImpl::DoOnTouchStart() {
  previousX_ = InputWrapper::Position().x;
}

void SwerveControllerImpl::DoOnTouching() {
  const float x = InputWrapper::Position().x;
  const int width = engine::Screen::width();
  // From x 400 to 450 on a width of 1000 gives 0.05; leftward is negative.
  _deltaPercentage = width > 0 ? (x - previousX_) / static_cast<float>(width) : 0.0f;
  OnSwerveInputReceived.Invoke(_deltaPercentage);
  previousX_ = x;
}

}  // namespace pellora::PrototypeTemplate
