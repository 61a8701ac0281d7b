// A further unlock zone that completing an unlock activates: the zone of m_NextDirection on this tile
// (SELF) or on m_CustomTile (CUSTOM).
#pragma once

#include "game/world/ENextZoneUnlock.h"

namespace pellora {

class Tile;

template <class TDirection>
struct UnlockZoneData {
  bool m_Auto = true;  // authored, not used by the unlock
  ENextZoneUnlock m_NextUnlockZone = ENextZoneUnlock::SELF;
  Tile* m_CustomTile = nullptr;
  TDirection m_NextDirection{};
};

}  // namespace pellora
