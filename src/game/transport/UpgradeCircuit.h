// The upgrades of one train circuit as its first track carries them: the authored tables, the levels
// reached (read from the world store under "UPGRADE_{x}_{y}__{type}" of the first track's tile) and the
// purchase. A saved level beyond a table (shortened in a later version) is capped at its last row.
#pragma once

#include <map>

#include "game/transport/StationUpgradesSO.h"
#include "game/transport/TransportEnums.h"

namespace pellora {

class CurrencyManager;
class GameDataManager;
class IGameEventManager;
class Tile;

class UpgradeCircuit {
 public:
  StationUpgradesSO* m_StationUpgradeSO = nullptr;  // authored

  StationUpgradesSO* StationUpgrades() const { return m_StationUpgradeSO; }
  const std::map<EUpgradeCircuit, pellora::Upgrade*>& Upgrades() const { return m_Upgrades; }
  pellora::Upgrade* Get(EUpgradeCircuit type) const;
  Tile* ParentTile() const { return parentTile; }

  // Takes the tables from the asset and reads the saved levels of `tile`'s circuit.
  void Init(GameDataManager& gameDataManager, Tile& tile);
  // The saved level (0 when absent), capped to the table.
  int FetchUpgradeLevel(GameDataManager& gameDataManager, EUpgradeCircuit type) const;
  // The effect at the saved level (read from the save each time); 1 without a table row.
  float GetUpgradeData(GameDataManager& gameDataManager, EUpgradeCircuit type) const;
  // A next row exists (whether it is affordable is not asked).
  bool CanUpgrade(EUpgradeCircuit type) const;
  // Charges the next row (unless free), raises the level, tells analytics and saves it. False when
  // nothing changed (last row, or not enough resources).
  bool Upgrade(GameDataManager& gameDataManager, CurrencyManager& currencyManager, IGameEventManager* eventManager,
               EUpgradeCircuit type, bool free);
  // At least one upgrade is neither at its last row nor affordable.
  bool CantAffordAtLeastOne() const;
  // The mean completion of the three tables.
  float Completion() const;

 private:
  void FetchSave(GameDataManager& gameDataManager, Tile& tile);

  std::map<EUpgradeCircuit, pellora::Upgrade*> m_Upgrades;
  Tile* parentTile = nullptr;
};

}  // namespace pellora
