// The root of a world template: the grid geometry and the registered tiles. Registration recovers each
// tile's grid cell from its world position and numbers the tiles stacked in one cell from the lowest.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/world/HexagonalGrid.h"

namespace pellora {

class Tile;

class Map : public engine::Component {
 public:
  // Authored.
  glm::vec2 distancesBetweenTilesCenters{1, 1};  // its x is also the tile width
  bool DebugForceSpawn = false;
  bool ShowGizmosTilesPosition = false;  // editor drawing aids only
  bool ShowGizmosTilesLink = false;

  // The registered tiles; before registration, the active tiles under the map.
  std::vector<Tile*> GetTiles() const;
  const std::vector<Tile*>& RegisteredTiles() const { return tiles; }
  // The registered tiles of one cell, lowest first (empty for a cell without tiles).
  const std::vector<Tile*>& TilesInCell(glm::ivec2 position) const;

  // Registers the tiles under the map that are active, found among those that woke under it.
  void RegisterTiles();
  // Called by a tile when it wakes under this map.
  void NoteAwakeTile(Tile& tile);
  // Opens, as restoring, the tiles open from the start, then those saved as unlocked.
  void ActivateTiles();
  void InitTiles() {
    RegisterTiles();
    ActivateTiles();
  }

  // The grid cell of a world point: the hex (q, r) of its x and z, kept as (2q + r, r).
  glm::ivec2 GetHexagonalPosition(const glm::vec3& worldPosition) const;
  glm::vec2 DistancesBetweenTilesCenters() const { return distancesBetweenTilesCenters; }
  const HexagonalGrid& Grid() const { return hexagonalGrid; }

 protected:
  void Awake() override;

 private:
  static std::int64_t CellKey(glm::ivec2 p) {
    return (static_cast<std::int64_t>(p.x) << 32) ^ static_cast<std::uint32_t>(p.y);
  }

  HexagonalGrid hexagonalGrid{{1, 1}, {0, 0}};
  bool registered = false;
  std::vector<Tile*> tiles;
  std::vector<engine::Ref<Tile>> awakeTiles;  // in the order they woke: the order of the tree
  std::unordered_map<std::int64_t, std::vector<Tile*>> cells;
};

}  // namespace pellora
