// The bot's eye for powerups: the pickups lying on the map, waiting to be taken, and how to take one
// (stand at it until its panel opens, then tap the ad button once an ad is ready).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {
class PowerupObject;
}

namespace pellora::app {

class AutoPowerups {
 public:
  AutoPowerups();
  ~AutoPowerups();
  AutoPowerups(const AutoPowerups&) = delete;
  AutoPowerups& operator=(const AutoPowerups&) = delete;

  // The nearest pickup waiting within `reach` (flat distance) of `from` whose panel offers an ad that is
  // ready, none when there is none.
  PowerupObject* Nearest(const glm::vec3& from, float reach);
  // Standing at `pickup`: taps its panel's ad button when the panel is open and an ad is ready.
  // True while the bot should keep standing there.
  bool TakeAt(PowerupObject& pickup, double now);

 private:
  std::vector<engine::Ref<PowerupObject>> waiting;
  engine::EventToken landedToken = 0;
  double nextTap = 0;
  const PowerupObject* standingAt = nullptr;
  double arrivedAt = 0;
};

}  // namespace pellora::app
