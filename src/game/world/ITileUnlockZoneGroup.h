// The unlock zones of one tile, one per direction, as the tile drives them when it opens: link each
// unlock data to the zone of its side, activate, deactivate or unlock by side. The tile unlock zone
// groups of the unlocking module implement it; a tile without a group opens no zones.
#pragma once

#include <vector>

#include "game/world/UnlockData.h"

namespace pellora {

template <class TDirection>
class ITileUnlockZoneGroup {
 public:
  virtual ~ITileUnlockZoneGroup() = default;
  virtual void DeactivateAll() = 0;
  virtual void ActivateByDirection(TDirection direction) = 0;
  virtual void DeactivateByDirection(TDirection direction) = 0;
  virtual void UnlockByDirection(TDirection direction, bool isInitializing) = 0;
  virtual void LinkDataByDirection(TDirection direction, UnlockData<TDirection>& unlockData) = 0;
  // The unlock data of every zone that is not yet unlocked (what is still for sale around the tile).
  virtual void CollectLockedZoneUnlockDatas(std::vector<const UnlockData<TDirection>*>& out) const = 0;
};

}  // namespace pellora
