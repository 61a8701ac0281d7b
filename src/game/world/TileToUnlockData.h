// One entry of what an unlock opens: by default (m_Auto) the neighbour tiles in the unlock's direction,
// otherwise the named tile.
#pragma once

namespace pellora {

class Tile;

struct TileToUnlockData {
  bool m_Auto = true;
  Tile* m_TileToUnlock = nullptr;
};

}  // namespace pellora
