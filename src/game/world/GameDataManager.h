// The one place that knows the game's save files and the shape of their keys: the global store
// ("game_global_data.data"), the store of the current world ("World_<id>.data") and the current-world
// record ("CurrentWorld.data"). Other systems read and write their keys through it, built with the tag
// functions below. It lives with the world map because its tags and lookups are made of tiles and the
// map manager, and the map builds on the save stores.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/save/KeyValueJsonStore.h"
#include "game/save/PlayerSkinLockState.h"
#include "game/world/BiomeType.h"

namespace pellora {

class MapManager;
class Tile;

class GameDataManager {
 public:
  static constexpr const char* Extension = ".data";
  static constexpr const char* GlobalFileName = "game_global_data";
  static constexpr const char* CurrentWorldFileName = "CurrentWorld";
  static constexpr const char* CurrentWorldKey = "CurrentWorld";
  static constexpr const char* BiomeListKey = "biome_unlock_list";
  static constexpr const char* PowerupUnlockedKey = "powerup_unlocked_global";
  static constexpr const char* LastInteractedTileKey = "Last_Interacted_Tile";
  static constexpr const char* LastUnlockedTilePrefix = "Last_Unlocked_Tile";
  static constexpr const char* LastPlayerSkinKey = "Last_Player_Skin";

  // Opens the global store.
  GameDataManager();

  static std::string WorldFileName(std::int32_t worldID);

  std::int32_t GetCurrentWorldID(std::int32_t defaultWorldID) const;
  // Records `worldID` as the current world (written at once), then opens its store. The store of the
  // previous world is written before it is dropped, so a world change loses nothing.
  void SetCurrentWorldIDAndFetchData(std::int32_t worldID);
  bool IsWorldDataAvailable(std::int32_t worldID) const;
  // The current world's store; none before the first world is loaded.
  KeyValueJsonStore* GetWorldData() const { return worldData.get(); }
  KeyValueJsonStore& GetGlobalData() { return gameGlobalData; }
  // Writes the world store, then the global store (each only when it holds changes).
  void Save();

  // Tags.
  static std::string GetTileTag(glm::ivec2 position);
  static std::string GetTileTag(const Tile& tile);
  static std::string GetTileTagWithHeight(const Tile& tile);
  // Tile tag, the direction's value, and "_h" only above height 0: TILE_3_5_2, TILE_3_5_2_1.
  static std::string GetZoneTag(const Tile& tile, int direction);
  template <class TDirection>
  static std::string GetZoneTag(const Tile& tile, TDirection direction) {
    return GetZoneTag(tile, static_cast<int>(direction));
  }
  static std::string GetUpgradeTag(const Tile& tile, int upgradeType);
  static std::string SerializeTile(const Tile& tile);
  // "x_y_h" split into exactly three integers, or nothing.
  static std::optional<std::pair<glm::ivec2, int>> ParseSerializedTile(const std::string& text);

  void SaveUpgrade(const Tile& tile, int upgradeType, std::int32_t level);
  std::int32_t GetUpgrade(const Tile& tile, int upgradeType) const;

  void SavePowerupUnlockedGlobalState(bool state);
  bool GetPowerupUnlockedGlobalState() const;
  // `powerupTypeName` is the powerup type's enum name; the key is that name in lower case + "_duration".
  // Written at once.
  void SavePowerup(const std::string& powerupTypeName, float remainingDuration);
  float LoadPowerup(const std::string& powerupTypeName) const;

  // Sets "End_World_<id>" and writes the global store at once, the first time only.
  void OnEndWorld(std::int32_t id);
  // Whether "End_World_<id>" is set: the world's end goal was reached.
  bool IsWorldFinished(std::int32_t id) const;

  void SaveLastEquipedSkin(const std::string& skinId);
  std::string GetLastEquipedSkin() const;
  void SaveSkinLockState(const std::string& skinId, PlayerSkinLockState state);
  PlayerSkinLockState GetSkinLockState(const std::string& skinId) const;

  // Biome names joined with "_" (Forest_Sand); unknown names are skipped when loading.
  void SaveBiomeListOrderedByUnlock(const std::vector<BiomeType>& biomeTypes);
  std::vector<BiomeType> LoadBiomeListOrderedByUnlock() const;

  void SaveLastInteractedTile(const Tile& tile);
  // Stored in the preferences under "Last_Unlocked_Tile_<current world id>".
  void SaveLastUnlockedTile(const MapManager& mapManager, const Tile& tile);
  // The last interacted tile of the world store, else FetchLastUnlockedTile.
  Tile* FetchLastInteractedTile(const MapManager& mapManager) const;
  // The last unlocked tile of the preferences, else the tile of the map's first SpawnLocation, or none.
  Tile* FetchLastUnlockedTile(const MapManager& mapManager) const;

 private:
  Tile* FindSerializedTile(const MapManager& mapManager, const std::string& text) const;

  KeyValueJsonStore gameGlobalData;
  std::unique_ptr<KeyValueJsonStore> worldData;
};

}  // namespace pellora
