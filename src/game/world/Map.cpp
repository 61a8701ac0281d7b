#include "game/world/Map.h"

#include "engine/core/GameObject.h"
#include "game/world/Tile.h"

namespace pellora {

void Map::Awake() {
  hexagonalGrid = HexagonalGrid::FromDistancesBetweenCenters(distancesBetweenTilesCenters.x,
                                                             distancesBetweenTilesCenters.y, {0, 0});
}

std::vector<Tile*> Map::GetTiles() const {
  if (registered) return tiles;
  return gameObject().GetComponentsInChildren<Tile>();
}

const std::vector<Tile*>& Map::TilesInCell(glm::ivec2 position) const {
  static const std::vector<Tile*> kNone;
  auto it = cells.find(CellKey(position));
  return it == cells.end() ? kNone : it->second;
}

glm::ivec2 Map::GetHexagonalPosition(const glm::vec3& worldPosition) const {
  HexagonalGrid::Brick brick = hexagonalGrid.ToBrick({worldPosition.x, worldPosition.z});
  return {brick.Col, brick.Row};
}

void Map::RegisterTiles() {
  tiles.clear();
  cells.clear();
  struct Cell {
    glm::ivec2 position;
    std::vector<std::pair<float, Tile*>> stack;  // (world height, tile)
  };
  std::vector<Cell> groups;
  std::unordered_map<std::int64_t, std::size_t> groupIndex;
  // The tiles that woke under the map, in the order of the tree (a whole tree wakes parents first,
  // depth first), still standing, active and under this map: what a search of the tree would find.
  std::vector<Tile*> found;
  found.reserve(awakeTiles.size());
  for (const engine::Ref<Tile>& ref : awakeTiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr || tile->destroyed() || !tile->gameObject().activeInHierarchy()) continue;
    if (tile->gameObject().GetComponentInParent<Map>() != this) continue;
    found.push_back(tile);
  }
  for (Tile* tile : found) {
    const glm::vec3 world = tile->transform().position();
    const glm::ivec2 position = GetHexagonalPosition(world);
    auto [it, inserted] = groupIndex.try_emplace(CellKey(position), groups.size());
    if (inserted) groups.push_back({position, {}});
    auto& stack = groups[it->second].stack;
    // Before the first tile that stands higher; equal heights keep the order of discovery.
    auto place = stack.begin();
    while (place != stack.end() && place->first <= world.y) ++place;
    stack.insert(place, {world.y, tile});
  }
  tiles.reserve(found.size());
  cells.reserve(groups.size());
  for (const Cell& cell : groups) {
    auto& cellTiles = cells[CellKey(cell.position)];
    for (std::size_t i = 0; i < cell.stack.size(); ++i) {
      Tile* tile = cell.stack[i].second;
      tile->Init(cell.position, static_cast<int>(i));
      tiles.push_back(tile);
      cellTiles.push_back(tile);
    }
  }
  registered = true;
}

void Map::NoteAwakeTile(Tile& tile) { awakeTiles.emplace_back(&tile); }

void Map::ActivateTiles() {
  for (Tile* tile : tiles) {
    if (tile->m_UnlockAtStart) tile->Activate(true);
  }
  for (Tile* tile : tiles) {
    if (!tile->IsUnlocked() && tile->IsTileDataUnlocked()) tile->Activate(true);
  }
}

}  // namespace pellora
