// The unlock zone of a hexagonal tile's side. Its progress lives in the world store, one key per
// currency (the zone's tag + "_" + currency name): the paid amount, and the target under "_Objective",
// which overrides the authored target when the zone is loaded.
#pragma once

#include <string>
#include <vector>

#include "game/unlock/TileUnlockZone.h"
#include "game/world/EDirectionHexa.h"

namespace pellora {

class TileUnlockZoneHexa : public TileUnlockZone<EDirectionHexa> {
 public:
  static std::string GetDataManagerKey(const Tile& parentTile, EDirectionHexa direction, const CurrencySOImpl* currency);

  void FetchCurrentResourcesZone() override;
  void SaveCurrentResourcesZone() override;

  const std::vector<std::string>& DataManagerKeys() const { return dataManagerKeys; }

 private:
  std::vector<std::string> dataManagerKeys = [] {
    std::vector<std::string> keys;
    keys.reserve(6);
    return keys;
  }();
  std::vector<std::string> objectiveKeys;  // dataManagerKeys[i] + "_Objective", built with them
};

}  // namespace pellora
