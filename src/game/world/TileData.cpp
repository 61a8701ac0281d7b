/*
 * Ties a tile to its entry in the world store; Init must run before Unlock, which writes under the
 * key built there.
 */
#include "game/world/TileData.h"

#include "game/world/GameDataManager.h"
#include "game/world/Tile.h"

namespace pellora {

void TileData::Init() {
  dataManagerKey = GetDataManagerKey(parentTile);
  const KeyValueJsonStore* store = gameDataManager.GetWorldData();
  // Having no world store counts as locked.
  isUnlocked = store != nullptr && store->GetBoolOrDefault(dataManagerKey, false);
}

void TileData::Unlock() {
  if (KeyValueJsonStore* store = gameDataManager.GetWorldData()) store->SetBool(dataManagerKey, true);
}

std::string TileData::GetDataManagerKey(const Tile& tile) {
  return GameDataManager::GetTileTagWithHeight(tile);
}

}  // namespace pellora
