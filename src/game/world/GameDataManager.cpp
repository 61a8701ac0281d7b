/*
 * Keeps the game's progress in key-value stores and defines the keys used there. Data of the
 * current world lives in worldData, which SetCurrentWorldIDAndFetchData opens; until then world
 * writes are dropped and reads give defaults. Progress shared by all worlds goes to
 * gameGlobalData, while the last unlocked tile of each world is kept in the platform preferences.
 * Most setters only change the store in memory terms of this class's flow and rely on Save to
 * flush, but powerups and finished worlds are flushed at once.
 */
#include "game/world/GameDataManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/SpawnLocation.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {

const char* SkinLockStateName(PlayerSkinLockState state) {
  switch (state) {
    case PlayerSkinLockState::Unlocked:
      return "Unlocked";
    case PlayerSkinLockState::Owned:
      return "Owned";
    default:
      return "Locked";
  }
}

// Accepts a number only if it fills the whole text: "12" passes, while "12a", " 12", "+12" and
// values too large for int fail.
bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string LastUnlockedTileKey(std::int32_t worldID) {
  return fmt::format("{}_{}", GameDataManager::LastUnlockedTilePrefix, worldID);
}

}  // namespace

GameDataManager::GameDataManager() : gameGlobalData(GlobalFileName, Extension) {}

std::string GameDataManager::WorldFileName(std::int32_t worldID) {
  return fmt::format("World_{}", worldID);
}

std::int32_t GameDataManager::GetCurrentWorldID(std::int32_t defaultWorldID) const {
  KeyValueJsonStore record(CurrentWorldFileName, Extension);
  return record.GetIntOrDefault(CurrentWorldKey, defaultWorldID);
}

// Records the new world id first, then flushes the world being left before its store is replaced,
// since replacing it drops the object that holds its changes.
void GameDataManager::SetCurrentWorldIDAndFetchData(std::int32_t worldID) {
  KeyValueJsonStore record(CurrentWorldFileName, Extension);
  record.SetInt(CurrentWorldKey, worldID);
  record.Flush();
  // The periodic save may not have run since the last change of the world being left.
  if (worldData) worldData->Flush();
  worldData = std::make_unique<KeyValueJsonStore>(WorldFileName(worldID), Extension);
}

bool GameDataManager::IsWorldDataAvailable(std::int32_t worldID) const {
  return KeyValueJsonStore::Exists(WorldFileName(worldID), Extension);
}

void GameDataManager::Save() {
  if (worldData) worldData->Flush();
  gameGlobalData.Flush();
}

// ---- tags ----

std::string GameDataManager::GetTileTag(glm::ivec2 position) {
  return fmt::format("TILE_{0}_{1}", position.x, position.y);
}

std::string GameDataManager::GetTileTag(const Tile& tile) {
  return GetTileTag(tile.Position());
}

std::string GameDataManager::GetTileTagWithHeight(const Tile& tile) {
  return fmt::format("{}_{}", GetTileTag(tile), tile.HeightStep());
}

// The height is appended only above 0: position (3, -2), direction 4 gives "TILE_3_-2_4" at height
// 0 and "TILE_3_-2_4_2" at height 2.
std::string GameDataManager::GetZoneTag(const Tile& tile, int direction) {
  const std::string height = tile.HeightStep() > 0 ? fmt::format("_{}", tile.HeightStep()) : std::string();
  return fmt::format("{0}_{1}{2}", GetTileTag(tile), direction, height);
}

std::string GameDataManager::GetUpgradeTag(const Tile& tile, int upgradeType) {
  return fmt::format("UPGRADE_{0}_{1}__{2}", tile.Position().x, tile.Position().y, upgradeType);
}

// ParseSerializedTile reads this form back, so the order and the separators of the two must change
// together.
std::string GameDataManager::SerializeTile(const Tile& tile) {
  return fmt::format("{0}_{1}_{2}", tile.Position().x, tile.Position().y, tile.HeightStep());
}

std::optional<std::pair<glm::ivec2, int>> GameDataManager::ParseSerializedTile(const std::string& text) {
  int values[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // The first two numbers end at the next '_', the third takes all the remaining text. "3_-2_1"
    // gives position (3, -2) and height 1, whereas "1_2_3_4" fails because "3_4" is not a whole
    // number.
    const std::size_t end = i < 2 ? text.find('_', start) : text.size();
    if (end == std::string::npos) return std::nullopt;
    if (!ParseInt(std::string_view(text).substr(start, end - start), values[i])) return std::nullopt;
    start = end + 1;
  }
  return std::make_pair(glm::ivec2(values[0], values[1]), values[2]);
}

// ---- world keys ----

void GameDataManager::SaveUpgrade(const Tile& tile, int upgradeType, std::int32_t level) {
  if (worldData) worldData->SetInt(GetUpgradeTag(tile, upgradeType), level);
}

std::int32_t GameDataManager::GetUpgrade(const Tile& tile, int upgradeType) const {
  return worldData ? worldData->GetIntOrDefault(GetUpgradeTag(tile, upgradeType), 0) : 0;
}

void GameDataManager::SaveLastInteractedTile(const Tile& tile) {
  if (worldData) worldData->SetString(LastInteractedTileKey, SerializeTile(tile));
}

void GameDataManager::SaveLastUnlockedTile(const MapManager& mapManager, const Tile& tile) {
  engine::platform::Preferences::SetString(LastUnlockedTileKey(mapManager.GetCurrentWorldID()),
                                           SerializeTile(tile));
}

Tile* GameDataManager::FindSerializedTile(const MapManager& mapManager, const std::string& text) const {
  auto parsed = ParseSerializedTile(text);
  if (!parsed) {
    engine::Log::Error("[GameDataManager] A saved tile is not of the form x_y_h: '" + text + "'");
    return nullptr;
  }
  return mapManager.GetTile(parsed->first, parsed->second);
}

// Falls back to the last unlocked tile only when no interacted tile was saved for this world. A
// saved text that cannot be parsed gives null instead, so callers must be ready for that.
Tile* GameDataManager::FetchLastInteractedTile(const MapManager& mapManager) const {
  if (worldData && worldData->Contains(LastInteractedTileKey)) {
    return FindSerializedTile(mapManager,
                              worldData->GetStringOrDefault(LastInteractedTileKey, std::string()));
  }
  return FetchLastUnlockedTile(mapManager);
}

Tile* GameDataManager::FetchLastUnlockedTile(const MapManager& mapManager) const {
  const std::string key = LastUnlockedTileKey(mapManager.GetCurrentWorldID());
  if (engine::platform::Preferences::HasKey(key)) {
    return FindSerializedTile(mapManager, engine::platform::Preferences::GetString(key));
  }
  // With nothing saved for this world, the tile holding the map's spawn location is used; without
  // a map or a spawn location the result is null.
  Map* map = mapManager.CurrentMap();
  if (map == nullptr) return nullptr;
  auto* spawn = map->gameObject().GetComponentInChildren<SpawnLocation>(true);
  return spawn != nullptr ? spawn->gameObject().GetComponentInParent<Tile>() : nullptr;
}

// ---- global keys ----

void GameDataManager::SavePowerupUnlockedGlobalState(bool state) {
  gameGlobalData.SetBool(PowerupUnlockedKey, state);
}

bool GameDataManager::GetPowerupUnlockedGlobalState() const {
  return gameGlobalData.GetBoolOrDefault(PowerupUnlockedKey, false);
}

namespace {
std::string PowerupKey(const std::string& powerupTypeName) {
  std::string key = powerupTypeName;
  // Lower-casing makes the key independent of the caller's capitals: "Speed" and "SPEED" both give
  // "speed_duration". The unsigned char parameter matters because std::tolower is undefined for
  // negative values.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key + "_duration";
}
}  // namespace

void GameDataManager::SavePowerup(const std::string& powerupTypeName, float remainingDuration) {
  gameGlobalData.SetFloat(PowerupKey(powerupTypeName), remainingDuration);
  gameGlobalData.Flush();
}

float GameDataManager::LoadPowerup(const std::string& powerupTypeName) const {
  return gameGlobalData.GetFloatOrDefault(PowerupKey(powerupTypeName), 0.0f);
}

void GameDataManager::OnEndWorld(std::int32_t id) {
  const std::string key = fmt::format("End_World_{}", id);
  // A world already recorded needs no second write, so repeated calls do not flush again.
  if (gameGlobalData.Contains(key)) return;
  gameGlobalData.SetBool(key, true);
  gameGlobalData.Flush();
}

bool GameDataManager::IsWorldFinished(std::int32_t id) const {
  return gameGlobalData.GetBoolOrDefault(fmt::format("End_World_{}", id), false);
}

void GameDataManager::SaveLastEquipedSkin(const std::string& skinId) {
  gameGlobalData.SetString(LastPlayerSkinKey, skinId);
}

std::string GameDataManager::GetLastEquipedSkin() const {
  return gameGlobalData.GetStringOrDefault(LastPlayerSkinKey, std::string("default"));
}

void GameDataManager::SaveSkinLockState(const std::string& skinId, PlayerSkinLockState state) {
  gameGlobalData.SetString(skinId + "_Lock_State", std::string(SkinLockStateName(state)));
}

PlayerSkinLockState GameDataManager::GetSkinLockState(const std::string& skinId) const {
  const std::string name = gameGlobalData.GetStringOrDefault(skinId + "_Lock_State", std::string());
  // Compares with the same names that SaveSkinLockState writes. A missing or unknown name falls
  // through to Locked, so a new state must be added both to this list and to SkinLockStateName.
  for (PlayerSkinLockState state :
       {PlayerSkinLockState::Locked, PlayerSkinLockState::Unlocked, PlayerSkinLockState::Owned}) {
    if (name == SkinLockStateName(state)) return state;
  }
  return PlayerSkinLockState::Locked;
}

void GameDataManager::SaveBiomeListOrderedByUnlock(const std::vector<BiomeType>& biomeTypes) {
  std::string joined;
  for (std::size_t i = 0; i < biomeTypes.size(); ++i) {
    if (i > 0) joined += '_';
    joined += BiomeTypeName(biomeTypes[i]);
  }
  engine::Log::Info("[GameDataManager] " + joined);
  gameGlobalData.SetString(BiomeListKey, joined);
}

std::vector<BiomeType> GameDataManager::LoadBiomeListOrderedByUnlock() const {
  std::vector<BiomeType> list;
  const std::string text = gameGlobalData.GetStringOrDefault(BiomeListKey, std::string());
  if (text.empty()) return list;
  std::size_t start = 0;
  // Walks the pieces between separators: for "Sand_Snow" start goes 0, 5, 10 and the loop ends,
  // since 10 is past the size of 9.
  while (start <= text.size()) {
    std::size_t end = text.find('_', start);
    if (end == std::string::npos) end = text.size();
    // Names that no longer match a biome, and empty pieces, are skipped, so the rest of the list
    // keeps its order.
    if (auto biome = ParseBiomeType(std::string_view(text).substr(start, end - start)))
      list.push_back(*biome);
    start = end + 1;
  }
  return list;
}

}  // namespace pellora
