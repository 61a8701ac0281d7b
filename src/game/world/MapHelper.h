// Neighbour lookups on grid positions: the offset of each direction, the tiles of the neighbouring cell
// nearest in height, the snapping of a horizontal heading to a hexagonal side, and the adjacency test.
#pragma once

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/world/EDirectionHexa.h"
#include "game/world/EDirectionSquare.h"

namespace pellora {

class Tile;

class MapHelper {
 public:
  // The grid offset of a side; (0, 0) for a value outside the enum.
  static glm::ivec2 GetDirectionOffset(EDirectionHexa direction);
  static glm::ivec2 GetDirectionOffset(EDirectionSquare direction);

  // The tiles of the neighbouring cell in `direction` at the height closest to `currentTile` (every tile
  // of that height, in list order); empty when the cell holds none.
  template <class TDirection>
  requires(std::is_same_v<TDirection, EDirectionHexa> ||
           std::is_same_v<TDirection, EDirectionSquare>) static std::
      vector<Tile*> GetCloseTileDirection(const std::vector<Tile*>& tiles, const Tile& currentTile,
                                          TDirection direction) {
    return CloseTilesInCell(tiles, currentTile, GetDirectionOffset(direction));
  }
  // The same over any list of candidates, for lookups that have already narrowed it to the cell.
  static std::vector<Tile*> CloseTilesInCell(const std::vector<Tile*>& tiles, const Tile& currentTile,
                                             glm::ivec2 offset);

  // The side whose heading the horizontal vector from `center` to `endPos` points to (within 5 degrees);
  // any other heading is logged as an error naming `tile` and gives TOP_LEFT.
  static EDirectionHexa GetRotateDirection(const glm::vec3& center, const glm::vec3& endPos,
                                           const Tile* tile);

  // The same cell or one of its six neighbours.
  static bool AreLinkedTiles(const Tile& tileA, const Tile& tileB);

  static std::string GetTileTag(const Tile& tile);
  static std::string GetUpgradeTag(const Tile& tile, int upgradeType);
  template <class TUpgrade>
  requires std::is_enum_v<TUpgrade>
  static std::string GetUpgradeTag(const Tile& tile, TUpgrade upgradeType) {
    return GetUpgradeTag(tile, static_cast<int>(upgradeType));
  }
};

}  // namespace pellora
