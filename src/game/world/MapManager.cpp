/*
 * Replaces one world by another and answers questions about the map that is laid out. LoadWorld
 * works in a fixed order: it tears down the old map, picks the world, instantiates its template,
 * opens the store under that world's id, registers and activates the tiles, then loads the biome
 * list. The tile lookups read currentMap and give an empty answer while there is no map. Tiles
 * opened in play report back through CheckForNewBiomeUnlocked, which extends and saves the biome
 * list.
 */
#include "game/world/MapManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/GameDataManager.h"
#include "game/world/IMappingManager.h"
#include "game/world/IPoolManager.h"
#include "game/world/TileHexa.h"
#include "game/world/WorldData.h"

namespace pellora {

bool IsDebugForceSpawnWithoutStart(const MapManager& mapManager) {
  const Map* map = mapManager.CurrentMap();
  return map != nullptr && map->DebugForceSpawn && !mapManager.HasFindStart;
}

MapManager::MapManager(const engine::di::Container& diContainer, GameDataManager& dataManager,
                       IMappingManager& spatialIndex, std::vector<WorldData*> worldList,
                       engine::Component& sequenceHost)
    : container(diContainer),
      gameDataManager(dataManager),
      mappingManager(spatialIndex),
      worlds(std::move(worldList)),
      host(sequenceHost) {}

std::int32_t MapManager::GetCurrentWorldID() const {
  return currentWorldID >= 0 ? currentWorldID : gameDataManager.GetCurrentWorldID(0);
}

void MapManager::LoadWorld(std::int32_t worldID) {
  if (Map* old = currentMap.Get()) {
    // Pooled objects are returned while the map still exists, so that those placed under it are
    // not destroyed with it. The spatial index is cleared only after the destruction, so that an
    // object unregistering as it dies still finds its own entry.
    if (auto* pools = container.TryResolve<IPoolManager>()) pools->ReturnAllToPool();
    host.runtime().DestroyImmediate(&old->gameObject());
    currentMap.Reset();
    mappingManager.Clear();
  }

  WorldData* world = nullptr;
  for (WorldData* candidate : worlds) {
    if (candidate != nullptr && candidate->ID() == worldID) {
      world = candidate;
      break;
    }
  }
  if (world == nullptr && !worlds.empty()) world = worlds.front();
  // Any old map is already gone here, so this exit leaves no map, keeps the previous
  // currentWorldID and raises no OnMapLoaded.
  if (world == nullptr || world->Map() == nullptr) {
    engine::Log::Error(fmt::format("[MapManager] No world to load for id {}", worldID));
    return;
  }

  // The id comes from the world found, not from the argument: asking for 7 when the list holds 0
  // and 1 lays out world 0 and stores 0.
  currentWorldID = world->ID();
  engine::GameObject* root = container.Instantiate(*world->Map(), host.gameObject().scene(), nullptr);
  Map* map = root != nullptr ? root->GetComponent<Map>() : nullptr;
  if (map == nullptr) {
    engine::Log::Error("[MapManager] The map template of world " + std::to_string(currentWorldID) +
                       " did not build a Map");
    // A root without a Map is removed at once. currentMap then becomes null, but the store, the
    // biome list and OnMapLoaded still follow.
    if (root != nullptr) host.runtime().DestroyImmediate(root);
  }
  currentMap = map;

  // The store is opened under the id of the world actually laid out, so that a missing world never
  // writes its fallback's tiles into another world's file.
  gameDataManager.SetCurrentWorldIDAndFetchData(currentWorldID);
  if (map != nullptr) {
    // Registering comes before activating because Tile::Init resets isUnlocked to false.
    map->RegisterTiles();
    map->ActivateTiles();
  }

  biomeTypesOrderedByUnlock = gameDataManager.LoadBiomeListOrderedByUnlock();
  biomeListLoaded = true;

  host.StartSequence(RaiseMapLoadedNextFrame(this, alive));
}

// The coroutine is static and holds its own share of the flag, because the manager may be
// destroyed during the wait. The destructor sets the flag to false, so self may be used only after
// the flag has been read.
engine::Sequence MapManager::RaiseMapLoadedNextFrame(MapManager* self, std::shared_ptr<const bool> isAlive) {
  co_await engine::NextFrame();
  if (*isAlive) self->OnMapLoaded.Invoke();
}

Map* MapManager::FindCurrentMap() {
  // The scene is searched only while the reference is empty, and the result is kept for later
  // calls.
  if (currentMap.Get() == nullptr) currentMap = host.runtime().FindObjectOfType<Map>();
  return currentMap.Get();
}

Tile* MapManager::GetTile(glm::ivec2 position, int heightStep) const {
  const Map* map = currentMap.Get();
  if (map == nullptr) return nullptr;
  for (Tile* tile : map->TilesInCell(position)) {
    // The height must match exactly, unlike in GetNextTiles, which takes the nearest; the first
    // match in the cell's list wins.
    if (tile->HeightStep() == heightStep) return tile;
  }
  return nullptr;
}

engine::GameObject* MapManager::InstantiateTemplate(const engine::ObjectTemplate& objectTemplate) {
  Map* map = currentMap.Get();
  return container.Instantiate(objectTemplate, host.gameObject().scene(),
                               map != nullptr ? &map->gameObject() : nullptr);
}

void MapManager::CheckForNewBiomeUnlocked(BiomeType biomeType) {
  // Before loading, the list is empty, and saving it here would replace the stored order with a
  // single entry.
  if (!biomeListLoaded) return;
  if (std::find(biomeTypesOrderedByUnlock.begin(), biomeTypesOrderedByUnlock.end(), biomeType) !=
      biomeTypesOrderedByUnlock.end()) {
    return;
  }
  // Biomes are compared by enum value, and only one above the last is added: after 1 and 4, value
  // 3 is ignored while 5 is appended and saved.
  if (!biomeTypesOrderedByUnlock.empty() && biomeTypesOrderedByUnlock.back() >= biomeType) return;
  biomeTypesOrderedByUnlock.push_back(biomeType);
  gameDataManager.SaveBiomeListOrderedByUnlock(biomeTypesOrderedByUnlock);
  engine::Log::Info(
      fmt::format("<color=yellow>Saving => {0} as last biome Unlocked </color>", BiomeTypeName(biomeType)));
}

BiomeType MapManager::GetLastBiomeTypeUnlocked() const {
  return biomeTypesOrderedByUnlock.empty() ? BiomeType::Forest : biomeTypesOrderedByUnlock.back();
}

std::vector<CurrencyAmount> MapManager::GetMagicalLootbagCurrency() const {
  std::vector<CurrencyAmount> result;
  const Map* map = currentMap.Get();
  if (map == nullptr) return result;
  std::vector<const UnlockData<EDirectionHexa>*> datas;
  for (Tile* tile : map->RegisteredTiles()) {
    if (!tile->m_CanUnlock || !tile->IsUnlocked()) continue;
    auto* hexa = dynamic_cast<TileHexa*>(tile);
    if (hexa == nullptr || hexa->TileUnlockZoneGroup() == nullptr) continue;
    datas.clear();
    hexa->TileUnlockZoneGroup()->CollectLockedZoneUnlockDatas(datas);
    for (const auto* data : datas) {
      for (const CurrencyObjective& objective : data->m_CurrencyObjectives) {
        CurrencySOImpl* currency = objective.currency;
        if (currency == nullptr) continue;
        const std::string& name = currency->CurrencyName();
        if (name == "Coins" || name == "Plank" || name == "ChocoBar" || !currency->Unlocked()) continue;
        engine::Log::Info(fmt::format("{} => {}", currency->name(), objective.amount));
        // Each price is cut to a whole number before summing: two prices of 2.7 give 4, not 5.
        const auto amount = static_cast<std::int32_t>(std::trunc(objective.amount));
        auto entry = std::find_if(result.begin(), result.end(),
                                  [currency](const CurrencyAmount& a) { return a.Currency() == currency; });
        if (entry == result.end()) {
          result.emplace_back(currency, amount);
        } else {
          entry->AddCurrencyAmount(amount);
        }
      }
    }
  }
  return result;
}

}  // namespace pellora
