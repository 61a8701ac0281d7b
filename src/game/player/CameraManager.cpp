/*
 * Switches cameras in a single pass over the profile list, setting each profile's object active or
 * inactive by its type. The first match is remembered and is the only one handed the follow
 * target.
 */
#include "game/player/CameraManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/VcamProfile.h"

namespace pellora {

void CameraManager::Awake() {
  ToggleVcam(VcamProfileType::NORMAL_FOLLOW, nullptr);
}

void CameraManager::ToggleVcam(VcamProfileType vcamProfileType, engine::Transform* followTarget) {
  VcamProfile* current = nullptr;
  for (VcamProfile* profile : _vCamProfiles) {
    if (profile == nullptr) continue;
    const bool matches = profile->vcamType == vcamProfileType;
    profile->gameObject().SetActive(matches);
    if (matches && current == nullptr) current = profile;
  }
  // Assigned before the test, so a type without a profile leaves no current one. By then every
  // listed profile has been switched off, and the warning names the type by its number.
  _vCamProfileCurrent = current;
  if (current == nullptr) {
    engine::Log::Warning("CameraManager '" + name() + "' has no camera profile of type " +
                         std::to_string(static_cast<int>(vcamProfileType)));
    return;
  }
  current->SetTarget(followTarget);
}

}  // namespace pellora
