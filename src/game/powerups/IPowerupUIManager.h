// What the powerup records need of the on-screen powerup bar: a slot per kind shown while the kind is
// active and told its remaining time each frame. The bar implements it; without one nothing is shown.
#pragma once

#include <string>

#include "game/powerups/PowerupType.h"

namespace pellora {

class IPowerupUIManager {
 public:
  virtual ~IPowerupUIManager() = default;
  virtual void ActivatePowerupByType(PowerupType powerupType) = 0;
  virtual void DeactivatePowerupByType(PowerupType powerupType) = 0;
  virtual void UpdatePowerupTimerByType(PowerupType powerupType, const std::string& durationFormatted,
                                        float rawDuration) = 0;
};

}  // namespace pellora
