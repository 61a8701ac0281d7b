/*
 * Walks the chosen sides and activates the tiles named by the matching unlock data, with no price
 * checked on the way.
 */
#include "game/unlock/TileUnlockZoneUnlocker.h"

#include "engine/core/Log.h"
#include "game/world/TileHexa.h"

namespace pellora {

void TileUnlockZoneUnlocker::Unlock(bool isInitializing) {
  if (tile == nullptr) {
    engine::Log::Error("[TileUnlockZoneUnlocker] No tile is set on '" + name() + "'.");
    return;
  }
  for (EDirectionHexa direction : directions) {
    for (const UnlockData<EDirectionHexa>& data : tile->UnlockDatas()) {
      // All data of a side are used, not just the first match.
      if (data.m_Direction != direction) continue;
      for (const TileToUnlockData& next : data.m_NextTiles) {
        if (next.m_TileToUnlock != nullptr) next.m_TileToUnlock->Activate(isInitializing);
      }
    }
  }
}

bool TileUnlockZoneUnlocker::InvokeOperation(const std::string& operation) {
  if (operation != "Unlock") return false;
  // A bound callback counts as an opening during play, not as restoring.
  Unlock(false);
  return true;
}

}  // namespace pellora
