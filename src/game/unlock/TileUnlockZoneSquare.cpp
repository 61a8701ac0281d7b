/*
 * Loads and saves a square zone's payments in the world store. Keys are worked out anew on each
 * fetch and save, and only the paid amount is stored, so a saved target never replaces the
 * authored one.
 */
#include "game/unlock/TileUnlockZoneSquare.h"

#include "game/save/CurrencySOImpl.h"
#include "game/save/KeyValueJsonStore.h"

namespace pellora {

std::string TileUnlockZoneSquare::KeyOf(const Tile& tile, const CurrencyObjective& objective) const {
  return GameDataManager::GetZoneTag(tile, m_Direction) + "_" +
         (objective.currency != nullptr ? objective.currency->CurrencyName() : std::string());
}

void TileUnlockZoneSquare::FetchCurrentResourcesZone() {
  if (!isInitialized) Init();
  const Tile* tile = parentTile.Get();
  const KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  if (tile != nullptr && store != nullptr) {
    for (CurrencyObjective& objective : Objectives()) {
      const std::string key = KeyOf(*tile, objective);
      if (!store->Contains(key)) continue;
      objective.currentAmount = store->GetFloatOrDefault(key, objective.currentAmount);
      // A loaded payment counts as already arrived: a saved 30 sets both amounts to 30.
      objective.delayedAmount = objective.currentAmount;
    }
  }
  // Raised even without a tile or store, in which case the objectives keep the amounts they had.
  RaiseInitialization();
}

void TileUnlockZoneSquare::SaveCurrentResourcesZone() {
  const Tile* tile = parentTile.Get();
  KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  // With no tile there is no key to save under; the save is skipped without a message.
  if (tile == nullptr || store == nullptr) return;
  for (const CurrencyObjective& objective : CurrencyObjectives()) store->SetFloat(KeyOf(*tile, objective), objective.currentAmount);
}

}  // namespace pellora
