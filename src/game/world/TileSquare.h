// The tile of a square map. Square maps keep their unlock data but never link it to zones: opening a
// square tile only activates the zones of its sides.
#pragma once

#include <vector>

#include "game/world/EDirectionSquare.h"
#include "game/world/ITileUnlockZoneGroup.h"
#include "game/world/Tile.h"
#include "game/world/UnlockData.h"

namespace pellora {

class TileSquare : public Tile {
 public:
  using Tile::Init;

  // Authored.
  std::vector<UnlockData<EDirectionSquare>> m_UnlockDatas;
  // Set by authoring, or found under the tile.
  ITileUnlockZoneGroup<EDirectionSquare>* m_TileUnlockZoneGroup = nullptr;

 protected:
  void ActivateTileUnlockZoneByDirectionValue(int direction) override;
  void Init() override;
  void UpdateSave() override {}
  void Refresh() override;
};

}  // namespace pellora
