// What one side of a tile asks for and what paying it opens, as authored on the tile: the price (currency
// objectives), the neighbour or named tiles to open, and further zones to activate. The zones of the
// unlocking module act on it; the tile only needs to know whether its price is already paid.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/save/CurrencyObjective.h"
#include "game/world/IScenario.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"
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
  std::vector<IScenario*> m_Scenarios;  // played first when the side is paid (and again when restored)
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

  // The tiles about to open become walkable (still invisible) while the last flights land.
  void PreUnlock(MapManager& mapManager, Tile& currentTile, bool isInitializing) const {
    if (m_NextTiles.empty()) {
      PreActivateNextTiles(mapManager, currentTile, isInitializing);
      return;
    }
    for (const TileToUnlockData& next : m_NextTiles) {
      if (next.m_Auto) {
        PreActivateNextTiles(mapManager, currentTile, isInitializing);
      } else if (next.m_TileToUnlock != nullptr) {
        next.m_TileToUnlock->PreActivate(isInitializing);
      }
    }
  }

  void PreActivateNextTiles(MapManager& mapManager, Tile& currentTile, bool isInitializing) const {
    for (Tile* tile : mapManager.GetNextTiles(currentTile, m_Direction)) tile->PreActivate(isInitializing);
  }

  // Opens what the paid side lists: its scenarios play, then the neighbours or named tiles open, then the
  // further zones.
  void Unlock(MapManager& mapManager, Tile& currentTile, bool isInitializing) const {
    for (IScenario* scenario : m_Scenarios) {
      if (scenario != nullptr) scenario->Play(isInitializing);
    }
    if (m_NextTiles.empty()) {
      ActivateNextTiles(mapManager, currentTile, isInitializing);
    } else {
      for (const TileToUnlockData& next : m_NextTiles) {
        if (next.m_Auto) {
          ActivateNextTiles(mapManager, currentTile, isInitializing);
        } else if (next.m_TileToUnlock != nullptr) {
          next.m_TileToUnlock->Activate(isInitializing);
        }
      }
    }
    for (const UnlockZoneData<TDirection>& zone : m_NextUnlockZones) {
      Tile* tile = nullptr;
      switch (zone.m_NextUnlockZone) {
        case ENextZoneUnlock::SELF:
          tile = &currentTile;
          break;
        case ENextZoneUnlock::CUSTOM:
          tile = zone.m_CustomTile;
          if (tile == nullptr)
            engine::Log::Error("[UnlockData] A CUSTOM next unlock zone names no tile; skipped.");
          break;
        default:
          engine::Log::Error("[UnlockData] Unknown next unlock zone kind " +
                             std::to_string(static_cast<int>(zone.m_NextUnlockZone)) + "; skipped.");
          break;
      }
      if (tile != nullptr) tile->ActivateTileUnlockZoneByDirection(zone.m_NextDirection);
    }
  }

  void ActivateNextTiles(MapManager& mapManager, Tile& currentTile, bool isInitializing) const {
    for (Tile* tile : mapManager.GetNextTiles(currentTile, m_Direction)) tile->Activate(isInitializing);
  }

  // Whether something this side opens was already saved as unlocked (opened from another side).
  bool CheckUnlockedTiles(MapManager& mapManager, const Tile& currentTile) const {
    if (m_NextTiles.empty()) return AnyNextTileSavedUnlocked(mapManager, currentTile);
    for (const TileToUnlockData& next : m_NextTiles) {
      if (next.m_Auto) {
        if (AnyNextTileSavedUnlocked(mapManager, currentTile)) return true;
      } else if (next.m_TileToUnlock != nullptr && next.m_TileToUnlock->IsTileDataUnlocked()) {
        return true;
      }
    }
    return false;
  }

 private:
  bool AnyNextTileSavedUnlocked(MapManager& mapManager, const Tile& currentTile) const {
    for (const Tile* tile : mapManager.GetNextTiles(currentTile, m_Direction)) {
      if (tile->IsTileDataUnlocked()) return true;
    }
    return false;
  }
};

}  // namespace pellora
