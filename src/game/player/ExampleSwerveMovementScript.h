// The prototype template's example of the swerve: slides its object along x by the swerve's sideways
// movement and keeps it between _minX and _maxX.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/player/SwerveControllerImpl.h"

namespace pellora::PrototypeTemplate {

class ExampleSwerveMovementScript : public engine::Component {
 public:
  float _sensitivity = 2.0f;
  float _minX = -2.0f;
  float _maxX = 2.0f;

  void Start() override;
  void OnDestroy() override { controller_.reset(); }

  SwerveControllerImpl* controller() const { return controller_.get(); }

 private:
  std::unique_ptr<SwerveControllerImpl> controller_;
};

}  // namespace pellora::PrototypeTemplate
