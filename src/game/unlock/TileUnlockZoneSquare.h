// The unlock zone of a square tile's side: keeps the paid amount per currency under the zone's tag and
// never unlocks by itself (square maps do not link their unlock data to zones).
#pragma once

#include "game/unlock/TileUnlockZone.h"
#include "game/world/EDirectionSquare.h"

namespace pellora {

class TileUnlockZoneSquare : public TileUnlockZone<EDirectionSquare> {
 public:
  void FetchCurrentResourcesZone() override;
  void SaveCurrentResourcesZone() override;

 private:
  std::string KeyOf(const Tile& tile, const CurrencyObjective& objective) const;
};

}  // namespace pellora
