// The bot's train habits, beside its harvesting and paying (AutoPlayer): it favours the zones that open a
// train circuit's next tile, walks into a complete circuit's station zone when it can afford an upgrade,
// buys there the one upgrade that helps most (more wagons, then speed, then load speed) through the
// station popup's buttons, and closes the popup.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/transport/TransportEnums.h"

namespace pellora {
class CircuitTrain;
class FSMManager;
class Map;
class Tile;
class UnlockZone;
class UpgradeStationZone;
}  // namespace pellora

namespace pellora::app {

class AutoPlayerTrains {
 public:
  AutoPlayerTrains();
  ~AutoPlayerTrains();
  AutoPlayerTrains(const AutoPlayerTrains&) = delete;
  AutoPlayerTrains& operator=(const AutoPlayerTrains&) = delete;

  // A new map: the tiles that carry track pieces, and the station zones.
  void Rebuild(Map& map);
  // How much the bot's zone choice weighs a zone's price: below 1 for a zone that opens a tile of a
  // circuit still being laid.
  float ZoneWeight(const UnlockZone& zone) const;
  // A station zone worth walking to (its circuit complete, an upgrade affordable, the character not
  // already standing in it); none otherwise.
  UpgradeStationZone* ChooseStation(const glm::vec3& from) const;
  // Each frame: buys the best affordable upgrade in the popup the zone opened, then closes it. True in
  // the frame it did.
  bool Tick();

  static EUpgradeCircuit BestAffordable(const CircuitTrain& circuit, bool& found);

 private:
  std::vector<engine::Ref<UpgradeStationZone>> stationZones;
  std::vector<const Tile*> trackTiles;
  engine::Ref<UpgradeStationZone> entered;
  engine::EventToken enteredToken = 0;
};

}  // namespace pellora::app
