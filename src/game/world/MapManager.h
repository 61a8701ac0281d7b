// The game scene's owner of the current world: lays out a world's map template through the injection
// container, opens its store, registers and restores its tiles, keeps the order in which biomes were
// first reached, answers tile lookups, and raises OnMapLoaded one frame after a world is laid out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "game/save/CurrencyAmount.h"
#include "game/world/BiomeType.h"
#include "game/world/Map.h"
#include "game/world/MapHelper.h"
#include "game/world/Tile.h"

namespace engine {
class Component;
class GameObject;
class ObjectTemplate;
namespace di {
class Container;
}
}  // namespace engine

namespace pellora {

class GameDataManager;
class IMappingManager;
class WorldData;

class MapManager {
 public:
  // `host` runs the timed sequences; the container instantiates every template placed on the map.
  MapManager(const engine::di::Container& container, GameDataManager& gameDataManager,
             IMappingManager& mappingManager, std::vector<WorldData*> worlds, engine::Component& host);
  ~MapManager() { *alive = false; }
  MapManager(const MapManager&) = delete;
  MapManager& operator=(const MapManager&) = delete;

  void LoadCurrentWorld() { LoadWorld(GetCurrentWorldID()); }
  // Destroys the current map (pooled objects returned first), lays out the world of that id (the first
  // world when none has it) and restores its tiles from the world's store.
  void LoadWorld(std::int32_t worldID);
  // The loaded world, else the saved current world (0 on a first launch).
  std::int32_t GetCurrentWorldID() const;

  Map* CurrentMap() const { return currentMap.Get(); }
  const std::vector<WorldData*>& Worlds() const { return worlds; }

  Tile* GetTile(glm::ivec2 position, int heightStep) const;
  // The tiles of the neighbouring cell in `direction`, at the height nearest to `tile`.
  template <class TDirection>
  std::vector<Tile*> GetNextTiles(const Tile& tile, TDirection direction) {
    Map* map = FindCurrentMap();
    if (map == nullptr) return {};
    const glm::ivec2 offset = MapHelper::GetDirectionOffset(direction);
    return MapHelper::CloseTilesInCell(map->TilesInCell(tile.Position() + offset), tile, offset);
  }

  // Instantiates a template through the container as a child of the current map, so that it receives its
  // services and dies with the map (trains, wagons, followers, powerups).
  engine::GameObject* InstantiateTemplate(const engine::ObjectTemplate& objectTemplate);

  // Records a biome reached for the first time, when it comes after the last one recorded.
  void CheckForNewBiomeUnlocked(BiomeType biomeType);
  // The last biome recorded; Forest while none is.
  BiomeType GetLastBiomeTypeUnlocked() const;
  const std::vector<BiomeType>& BiomeTypesOrderedByUnlock() const { return biomeTypesOrderedByUnlock; }
  // Per currency, the summed prices of the zones still closed around the unlocked tiles (without
  // coins, planks, chocolate bars and currencies never held).
  std::vector<CurrencyAmount> GetMagicalLootbagCurrency() const;

  engine::Event<> OnMapLoaded;
  bool HasFindStart = false;  // a debug flag of the zones; nothing in the game sets it

 private:
  static engine::Sequence RaiseMapLoadedNextFrame(MapManager* self, std::shared_ptr<const bool> alive);
  Map* FindCurrentMap();

  const engine::di::Container& container;
  GameDataManager& gameDataManager;
  IMappingManager& mappingManager;
  std::vector<WorldData*> worlds;
  engine::Component& host;
  std::int32_t currentWorldID = -1;
  engine::Ref<Map> currentMap;
  std::vector<BiomeType> biomeTypesOrderedByUnlock;
  bool biomeListLoaded = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace pellora
