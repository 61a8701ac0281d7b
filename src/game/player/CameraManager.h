// Switches the view between the authored camera profiles: the chosen profile's camera object is active,
// every other profile's is not. It starts on the usual follow view. The game scene's installer binds it
// so that gameplay code (zooming in on a station, say) can ask for another profile.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/player/VcamProfileType.h"

namespace engine {
class Transform;
}

namespace pellora {

class VcamProfile;

class CameraManager : public engine::Component {
 public:
  // Authored.
  std::vector<VcamProfile*> _vCamProfiles;

  // Selects NORMAL_FOLLOW, keeping the cameras' targets.
  void Awake() override;

  // Activates exactly the profiles of `vcamProfileType` (the first becomes current) and deactivates the
  // others; when `followTarget` is given, the current profile's camera follows and looks at it.
  void ToggleVcam(VcamProfileType vcamProfileType, engine::Transform* followTarget = nullptr);

  // None when no profile has the type last asked for.
  VcamProfile* CurrentProfile() const { return _vCamProfileCurrent; }

 private:
  VcamProfile* _vCamProfileCurrent = nullptr;
};

}  // namespace pellora
