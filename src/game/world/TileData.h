// The saved unlock state of one tile, read from the world store when the map registers the tile. It is
// not updated afterwards: the live state is the tile's IsUnlocked.
#pragma once

#include <string>

namespace pellora {

class GameDataManager;
class Tile;

class TileData {
 public:
  TileData(Tile& tile, GameDataManager& dataManager) : parentTile(tile), gameDataManager(dataManager) {}

  // Builds the key ("TILE_x_y_h") and reads the saved state: locked when absent or not a boolean.
  void Init();
  // Writes true at the key (the file is written by the next save).
  void Unlock();
  bool IsUnlocked() const { return isUnlocked; }
  const std::string& DataManagerKey() const { return dataManagerKey; }
  static std::string GetDataManagerKey(const Tile& tile);

 private:
  Tile& parentTile;
  GameDataManager& gameDataManager;
  std::string dataManagerKey;
  bool isUnlocked = false;
};

}  // namespace pellora
