// One camera profile: sits on the object of the virtual camera it names. CameraManager switches profiles
// by activating the object of the chosen one and deactivating the others.
#pragma once

#include "engine/core/Component.h"
#include "game/player/VcamProfileType.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace pellora {

class VcamProfile : public engine::Component {
 public:
  // Authored.
  VcamProfileType vcamType = VcamProfileType::NORMAL_FOLLOW;
  engine::VirtualCamera* vcam = nullptr;

  // The camera follows and looks at `target`; nothing happens without a camera or a target.
  void SetTarget(engine::Transform* target);
};

}  // namespace pellora
