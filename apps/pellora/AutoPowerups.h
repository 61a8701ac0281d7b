// The bot's eye for powerups: the pickups lying on the map, waiting to be taken, and how to take one
// (stand at it until its panel opens, then tap the ad button once an ad is ready); and its answer to the
// reward popups of a returning player (the boosted choice when an ad is ready, else the plain one).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {
class IGameAdsManager;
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
  // A powerup costs an ad of its own, so one is worth it only every so often (kTakeSpacing).
  PowerupObject* Nearest(const glm::vec3& from, float reach, double now);
  // Standing at `pickup`: taps its panel's ad button when the panel is open and an ad is ready.
  // True while the bot should keep standing there.
  bool TakeAt(PowerupObject& pickup, double now);
  // What tells whether a rewarded ad is ready (the game scene's ads service).
  void SetAdsManager(const IGameAdsManager* ads) { adsManager = ads; }
  // A reward popup is open: taps one of its buttons (once its fade-in is over). True while one is open.
  bool AnswerRewardPopups(double now);

 private:
  std::vector<engine::Ref<PowerupObject>> waiting;
  engine::EventToken landedToken = 0;
  double nextTap = 0;
  double lastTakeTap = -1e9;
  const IGameAdsManager* adsManager = nullptr;
  const PowerupObject* standingAt = nullptr;
  double arrivedAt = 0;
};

}  // namespace pellora::app
