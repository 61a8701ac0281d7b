// What one side of a tile asks for and what paying it opens, as authored on the tile: the price (currency
// objectives), the neighbour or named tiles to open, and further zones to activate. The zones of the
// unlocking module act on it; the tile only needs to know whether its price is already paid.
#pragma once

#include <vector>

#include "game/save/CurrencyObjective.h"
#include "game/world/TileToUnlockData.h"
#include "game/world/UnlockZoneData.h"

namespace pellora {

class MapManager;

// Whether the debug spawn of the current map is on and the start has not been found (the zones then
// count as paid). Defined with MapManager.
bool IsDebugForceSpawnWithoutStart(const MapManager& mapManager);

template <class TDirection>
struct UnlockData {
  bool m_DisableOnActivation = false;
  TDirection m_Direction{};
  // A new record opens the neighbours in its direction.
  std::vector<TileToUnlockData> m_NextTiles{TileToUnlockData{}};
  std::vector<UnlockZoneData<TDirection>> m_NextUnlockZones;
  std::vector<CurrencyObjective> m_CurrencyObjectives;

  // False without objectives; otherwise whether every objective is reached (in the debug spawn mode,
  // also when the start has not been found).
  bool ForceCheckUnlockTiles(const MapManager& mapManager) const {
    if (m_CurrencyObjectives.empty()) return false;
    bool allReached = true;
    for (const CurrencyObjective& objective : m_CurrencyObjectives)
      allReached = allReached && objective.IsReached();
    return allReached || IsDebugForceSpawnWithoutStart(mapManager);
  }
};

}  // namespace pellora
