// The prototype template's swerve: each frame of a touch reports how far the pointer moved sideways, as
// a fraction of the screen width.
#pragma once

#include "game/player/TouchControllerImpl.h"

namespace pellora::PrototypeTemplate {

class SwerveControllerImpl : public TouchControllerImpl, public ISwerveController {
 public:
  explicit SwerveControllerImpl(engine::Component* host) : TouchControllerImpl(host) {}

  float deltaPercentage() const { return _deltaPercentage; }

 protected:
  void DoOnTouchStart() override;
  void DoOnTouching() override;
  void DoOnTouchEnd() override {}

 private:
  float previousX_ = 0.0f;
  float _deltaPercentage = 0.0f;
};

}  // namespace pellora::PrototypeTemplate
