/*
 * Loads and saves a hexagonal zone's payments in the world store. The fetch builds the key lists
 * that the save relies on, so a save before the first fetch writes nothing. After loading, the
 * zone raises its initialization and then, if its objectives are all met, unlocks itself as
 * restoring.
 */
#include "game/unlock/TileUnlockZoneHexa.h"

#include "game/save/CurrencySOImpl.h"
#include "game/save/KeyValueJsonStore.h"

namespace pellora {

// A zone tag A and a currency Wood give A_Wood; without a currency the key ends at the underscore.
std::string TileUnlockZoneHexa::GetDataManagerKey(const Tile& parentTile, EDirectionHexa direction,
                                                  const CurrencySOImpl* currency) {
  return GameDataManager::GetZoneTag(parentTile, direction) + "_" +
         (currency != nullptr ? currency->CurrencyName() : std::string());
}

void TileUnlockZoneHexa::FetchCurrentResourcesZone() {
  if (!isInitialized) Init();
  const Tile* tile = parentTile.Get();
  std::vector<CurrencyObjective>& objectives = Objectives();
  // Rebuilt on every fetch so that key i always belongs to objective i.
  dataManagerKeys.clear();
  objectiveKeys.clear();
  if (tile != nullptr) {
    for (const CurrencyObjective& objective : objectives) {
      dataManagerKeys.push_back(GetDataManagerKey(*tile, m_Direction, objective.currency));
      objectiveKeys.push_back(CurrencyObjective::ObjectiveKey(dataManagerKeys.back()));
    }
  }

  std::size_t reachedCount = 0;
  const KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  if (store != nullptr) {
    for (std::size_t i = 0; i < objectives.size() && i < dataManagerKeys.size(); ++i) {
      // An objective with no saved entry keeps its present amounts and does not count as reached.
      if (!store->Contains(dataManagerKeys[i])) continue;
      objectives[i].Fetch(*store, dataManagerKeys[i]);
      if (objectives[i].IsReached()) ++reachedCount;
    }
  }
  RaiseInitialization();
  // With one of two objectives reached, 1 >= 2 fails and the zone stays locked. An empty list
  // passes as 0 >= 0, so a zone without a price unlocks at once.
  if (reachedCount >= objectives.size()) OnUnlock(true);
}

void TileUnlockZoneHexa::SaveCurrentResourcesZone() {
  KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  if (store == nullptr) {
    engine::Log::Error("[TileUnlockZoneHexa] No world store is open: the zone's progress is not saved.");
    return;
  }
  const std::vector<CurrencyObjective>& objectives = CurrencyObjectives();
  for (std::size_t i = 0; i < objectives.size() && i < dataManagerKeys.size(); ++i)
    objectives[i].Save(*store, dataManagerKeys[i], objectiveKeys[i]);
}

}  // namespace pellora
