// The tile of a hexagonal map: one unlock data per side that leads somewhere, and the group of unlock
// zones under it that sells them.
#pragma once

#include <vector>

#include "game/world/EDirectionHexa.h"
#include "game/world/ITileUnlockZoneGroup.h"
#include "game/world/Tile.h"
#include "game/world/UnlockData.h"

namespace pellora {

class TileHexa : public Tile {
 public:
  using Tile::Init;

  std::vector<UnlockData<EDirectionHexa>>& UnlockDatas() { return m_UnlockDatas; }
  const std::vector<UnlockData<EDirectionHexa>>& UnlockDatas() const { return m_UnlockDatas; }
  ITileUnlockZoneGroup<EDirectionHexa>* TileUnlockZoneGroup() const { return tileUnlockZoneGroup; }

  // Authored.
  std::vector<UnlockData<EDirectionHexa>> m_UnlockDatas;

 protected:
  void ActivateTileUnlockZoneByDirectionValue(int direction) override;
  void Init() override;
  // Re-opens, as restoring, the zones whose price was already paid.
  void UpdateSave() override;
  // Closes every zone, then links each unlock data to the zone of its side and opens it (unless the
  // data waits for another event).
  void Refresh() override;

 private:
  ITileUnlockZoneGroup<EDirectionHexa>* tileUnlockZoneGroup = nullptr;
};

}  // namespace pellora
