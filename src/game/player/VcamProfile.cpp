/*
 * Aims a virtual camera by giving it one object both to follow and to look at.
 */
#include "game/player/VcamProfile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

namespace pellora {

void VcamProfile::SetTarget(engine::Transform* target) {
  // A null target leaves the camera on the one it already had.
  if (target == nullptr) return;
  if (vcam == nullptr) {
    engine::Log::Warning("VcamProfile '" + name() + "' has no virtual camera; its target is not set");
    return;
  }
  engine::GameObject* object = &target->gameObject();
  vcam->follow = object;
  vcam->lookAt = object;
}

}  // namespace pellora
