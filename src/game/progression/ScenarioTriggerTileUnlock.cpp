/*
 * Turns one side of a tile into a list of tiles, then opens them spaced out or all in one frame.
 * NextTiles builds the list anew on each call; Play hands it to a sequence, while Stop walks it
 * directly. Automatic entries need Inject to have found a MapManager, otherwise they add nothing.
 */
#include "game/progression/ScenarioTriggerTileUnlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/MapManager.h"
#include "game/world/TileHexa.h"

namespace pellora {

void ScenarioTriggerTileUnlock::Inject(const engine::di::Container& container) {
  mapManager = container.TryResolve<MapManager>();
}

std::vector<engine::Ref<Tile>> ScenarioTriggerTileUnlock::NextTiles() const {
  std::vector<engine::Ref<Tile>> tiles;
  if (m_Tile == nullptr) {
    engine::Log::Error("[ScenarioTriggerTileUnlock] '" + gameObject().name() + "' names no tile; skipped.");
    return tiles;
  }
  for (const UnlockData<EDirectionHexa>& data : m_Tile->UnlockDatas()) {
    // The first entry for the direction decides; further entries for the same direction are not
    // read.
    if (data.m_Direction != m_Direction) continue;
    auto addNeighbours = [&] {
      if (mapManager == nullptr) return;
      for (Tile* tile : mapManager->GetNextTiles(*m_Tile, m_Direction)) tiles.emplace_back(tile);
    };
    // An empty list counts as a single automatic entry. Repeated tiles are not filtered out.
    if (data.m_NextTiles.empty()) addNeighbours();
    for (const TileToUnlockData& next : data.m_NextTiles) {
      if (next.m_Auto) {
        addNeighbours();
      } else if (next.m_TileToUnlock != nullptr) {
        tiles.emplace_back(next.m_TileToUnlock);
      }
    }
    return tiles;
  }
  engine::Log::Error("[ScenarioTriggerTileUnlock] Tile '" + m_Tile->gameObject().name() +
                     "' has no unlock data for direction " + std::to_string(static_cast<int>(m_Direction)) +
                     "; skipped.");
  return tiles;
}

void ScenarioTriggerTileUnlock::Play() {
  StartSequence(UnlockOneByOne(NextTiles(), m_Delay));
}

void ScenarioTriggerTileUnlock::Stop() {
  for (const engine::Ref<Tile>& ref : NextTiles()) {
    if (Tile* tile = ref.Get()) tile->Activate(true);
  }
}

engine::Sequence ScenarioTriggerTileUnlock::UnlockOneByOne(std::vector<engine::Ref<Tile>> tiles,
                                                           float delay) {
  for (const engine::Ref<Tile>& ref : tiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr) continue;
    tile->Activate(false);
    // Three tiles with a delay of 0.05 open at roughly 0, 0.05 and 0.1 seconds; a destroyed tile
    // is passed over without a wait.
    co_await engine::Wait(delay);
  }
}

}  // namespace pellora
