/*
 * Answers questions about neighbouring tiles: the cell step for a direction, the tiles of a nearby
 * cell closest in height, the direction of a heading, and whether two tiles are linked. It keeps
 * no state; the cell lookups read each tile's grid position, so the tiles must have been given
 * theirs first. The tag functions forward to GameDataManager, which keeps the key format in one
 * place.
 */
#include "game/world/MapHelper.h"

#include <cstdlib>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/GameDataManager.h"
#include "game/world/Tile.h"

namespace pellora {

// Steps are in doubled columns: a neighbour in the same row is two columns away, a diagonal one a
// single column and row, so Col and Row keep equal parity.
glm::ivec2 MapHelper::GetDirectionOffset(EDirectionHexa direction) {
  switch (direction) {
    case EDirectionHexa::TOP_LEFT:
      return {-1, 1};
    case EDirectionHexa::TOP_RIGHT:
      return {1, 1};
    case EDirectionHexa::LEFT:
      return {-2, 0};
    case EDirectionHexa::RIGHT:
      return {2, 0};
    case EDirectionHexa::BOTTOM_LEFT:
      return {-1, -1};
    case EDirectionHexa::BOTTOM_RIGHT:
      return {1, -1};
  }
  return {0, 0};
}

glm::ivec2 MapHelper::GetDirectionOffset(EDirectionSquare direction) {
  switch (direction) {
    case EDirectionSquare::TOP:
      return {0, 1};
    case EDirectionSquare::LEFT:
      return {-1, 0};
    case EDirectionSquare::RIGHT:
      return {1, 0};
    case EDirectionSquare::BOTTOM:
      return {0, -1};
  }
  return {0, 0};
}

std::vector<Tile*> MapHelper::CloseTilesInCell(const std::vector<Tile*>& tiles, const Tile& currentTile,
                                               glm::ivec2 offset) {
  const glm::ivec2 next = currentTile.Position() + offset;
  const float currentY = currentTile.transform().position().y;
  // Groups by the exact height difference, in the order first met; the nearest in absolute value wins
  // (the first met among equals).
  std::vector<Tile*> best;
  float bestDifference = 0;
  float bestAbsolute = 0;
  // With the current tile at height 2 and candidates at 0, 3 and 3, the differences are 2, -1 and
  // -1: the second replaces the first and the third joins it. A tile at height 1 met afterwards is
  // left out, as its difference is +1.
  for (Tile* tile : tiles) {
    if (tile->Position() != next) continue;
    const float difference = currentY - tile->transform().position().y;
    if (best.empty()) {
      best.push_back(tile);
      bestDifference = difference;
      bestAbsolute = std::fabs(difference);
    } else if (difference == bestDifference) {
      best.push_back(tile);
    } else if (std::fabs(difference) < bestAbsolute) {
      best.assign(1, tile);
      bestDifference = difference;
      bestAbsolute = std::fabs(difference);
    }
  }
  return best;
}

EDirectionHexa MapHelper::GetRotateDirection(const glm::vec3& center, const glm::vec3& endPos,
                                             const Tile* tile) {
  const float dx = endPos.x - center.x;
  const float dz = endPos.z - center.z;
  const float angle = glm::degrees(std::atan2(dx, dz));  // from +z, positive toward +x
  auto within = [angle](float low, float high) { return angle > low && angle < high; };
  // Each window is 10 degrees wide with its bounds excluded. A heading of dx 1, dz 0 gives 90 and
  // so RIGHT; one of 60 fits no window, is logged and yields TOP_LEFT, which callers cannot tell
  // from a real match.
  if (within(-35, -25)) return EDirectionHexa::TOP_LEFT;
  if (within(-95, -85)) return EDirectionHexa::LEFT;
  if (within(-155, -145)) return EDirectionHexa::BOTTOM_LEFT;
  if (within(25, 35)) return EDirectionHexa::TOP_RIGHT;
  if (within(85, 95)) return EDirectionHexa::RIGHT;
  if (within(145, 155)) return EDirectionHexa::BOTTOM_RIGHT;
  engine::Log::Info(fmt::format("ANGLE : {}", angle));
  engine::Log::Error("[MapHelper] No hexagonal direction for the heading of tile " +
                     (tile != nullptr ? tile->gameObject().name() : std::string("<none>")));
  return EDirectionHexa::TOP_LEFT;
}

// Height is ignored, and a difference of (0, 0) counts as linked, so a tile is linked to itself
// and to others stacked in its cell.
bool MapHelper::AreLinkedTiles(const Tile& tileA, const Tile& tileB) {
  const glm::ivec2 d = tileA.Position() - tileB.Position();
  return (std::abs(d.x) <= 1 && std::abs(d.y) <= 1) || (std::abs(d.x) <= 2 && d.y == 0);
}

std::string MapHelper::GetTileTag(const Tile& tile) {
  return GameDataManager::GetTileTag(tile);
}

std::string MapHelper::GetUpgradeTag(const Tile& tile, int upgradeType) {
  return GameDataManager::GetUpgradeTag(tile, upgradeType);
}

}  // namespace pellora
