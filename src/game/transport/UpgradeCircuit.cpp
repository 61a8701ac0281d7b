/*
 * Ties a circuit's upgrade tables to the levels saved for its tile. Init comes first: it collects
 * pointers to the tables and copies the saved levels into them, and the purchase then raises a
 * level and writes it back. The tables belong to the station upgrades asset, which must outlive
 * this object. CanUpgrade and Completion use the level held in a table, while GetUpgradeData goes
 * back to the save.
 */
#include "game/transport/UpgradeCircuit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/save/CurrencyManager.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameEventManager.h"
#include "game/world/Tile.h"

namespace pellora {

pellora::Upgrade* UpgradeCircuit::Get(EUpgradeCircuit type) const {
  const auto it = m_Upgrades.find(type);
  return it == m_Upgrades.end() ? nullptr : it->second;
}

void UpgradeCircuit::Init(GameDataManager& gameDataManager, Tile& tile) {
  // Cleared first, so that a repeated Init without an asset leaves no pointers to the previous
  // tables.
  m_Upgrades.clear();
  if (m_StationUpgradeSO == nullptr) {
    engine::Log::Error("[UpgradeCircuit] The circuit starting on tile " + tile.gameObject().name() +
                       " names no station upgrades; it runs with level 0 values.");
  } else {
    m_Upgrades[EUpgradeCircuit::WAGONS] = &m_StationUpgradeSO->m_UpgradeWagons;
    m_Upgrades[EUpgradeCircuit::TRAIN_SPEED] = &m_StationUpgradeSO->m_UpgradeTrainSpeed;
    m_Upgrades[EUpgradeCircuit::LOAD_SPEED] = &m_StationUpgradeSO->m_UpgradeLoadSpeed;
  }
  FetchSave(gameDataManager, tile);
}

void UpgradeCircuit::FetchSave(GameDataManager& gameDataManager, Tile& tile) {
  // Must be set before the loop, because FetchUpgradeLevel returns 0 while there is no tile.
  parentTile = &tile;
  for (EUpgradeCircuit type : {EUpgradeCircuit::WAGONS, EUpgradeCircuit::LOAD_SPEED, EUpgradeCircuit::TRAIN_SPEED}) {
    if (pellora::Upgrade* upgrade = Get(type)) upgrade->SetCurrentLevel(FetchUpgradeLevel(gameDataManager, type));
  }
}

int UpgradeCircuit::FetchUpgradeLevel(GameDataManager& gameDataManager, EUpgradeCircuit type) const {
  const pellora::Upgrade* upgrade = Get(type);
  if (upgrade == nullptr || parentTile == nullptr) return 0;
  const int saved = gameDataManager.GetUpgrade(*parentTile, static_cast<int>(type));
  // The max keeps the range valid for an empty table, where Count() - 1 would be -1. With 5 rows,
  // last is 4, so a saved 7 is reported and read as 4.
  const int last = std::max(0, upgrade->Count() - 1);
  if (saved > last || saved < 0) {
    engine::Log::Warning("[UpgradeCircuit] Saved level " + std::to_string(saved) + " of " + UpgradeName(type) +
                         " on tile " + parentTile->gameObject().name() + " is outside its table of " +
                         std::to_string(upgrade->Count()) + " rows; level " +
                         std::to_string(std::clamp(saved, 0, last)) + " is used.");
  }
  return std::clamp(saved, 0, last);
}

float UpgradeCircuit::GetUpgradeData(GameDataManager& gameDataManager, EUpgradeCircuit type) const {
  const pellora::Upgrade* upgrade = Get(type);
  // The empty table needs its own test: FetchUpgradeLevel returns 0 for it, and there is no row 0
  // to read.
  if (upgrade == nullptr || upgrade->Count() == 0) return 1.0f;
  return upgrade->m_Values[static_cast<std::size_t>(FetchUpgradeLevel(gameDataManager, type))].m_Value;
}

bool UpgradeCircuit::CanUpgrade(EUpgradeCircuit type) const {
  const pellora::Upgrade* upgrade = Get(type);
  return upgrade != nullptr && upgrade->CurrentLevel() + 1 < upgrade->Count();
}

bool UpgradeCircuit::Upgrade(GameDataManager& gameDataManager, CurrencyManager& currencyManager,
                             IGameEventManager* eventManager, EUpgradeCircuit type, bool free) {
  if (!CanUpgrade(type)) return false;
  // CanUpgrade has shown that the table and its next row exist, so neither pointer is tested
  // again. The type is qualified because this method's name hides it inside the class.
  pellora::Upgrade& upgrade = *Get(type);
  // Payment is the last thing that can refuse, so a failed purchase leaves the level and the save
  // untouched.
  if (!free && !currencyManager.SpendCurrencies(upgrade.GetNextUpgradeValue()->m_Prices)) return false;
  upgrade.SetCurrentLevel(std::min(upgrade.CurrentLevel() + 1, upgrade.Count() - 1));
  if (eventManager != nullptr && parentTile != nullptr) {
    eventManager->TrackEvent("upgrade_station", {{"position_tag", parentTile->GetPosTag()},
                                                 {"upgrade_type", std::string(UpgradeName(type))},
                                                 {"upgrade_level", static_cast<std::int32_t>(upgrade.CurrentLevel())}});
  }
  // Both the event and the save come after the raise and carry the new level.
  if (parentTile != nullptr) gameDataManager.SaveUpgrade(*parentTile, static_cast<int>(type), upgrade.CurrentLevel());
  return true;
}

bool UpgradeCircuit::CantAffordAtLeastOne() const {
  for (const auto& [type, upgrade] : m_Upgrades) {
    // The last row is ruled out first, since a finished table has no next row and its CanUpgrade
    // is false as well.
    if (!upgrade->IsMaxLevel() && !upgrade->CanUpgrade()) return true;
  }
  return false;
}

float UpgradeCircuit::Completion() const {
  if (m_Upgrades.empty()) return 1.0f;
  float sum = 0;
  for (const auto& [type, upgrade] : m_Upgrades) sum += upgrade->Completion();
  // Init fills in all three tables or none, so past the empty check there are three. Completions
  // of 1, 0.5 and 0 give 0.5.
  return sum / 3.0f;
}

}  // namespace pellora
