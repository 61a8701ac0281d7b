/*
 * Picks where something wandering in a zone goes next. The zone's tiles are filtered to those that
 * can be entered from the last one, one is drawn at random, and that tile supplies the point.
 */
#include "game/world/WorldZone.h"

#include <algorithm>

#include "game/world/MapHelper.h"
#include "game/world/Random.h"
#include "game/world/Tile.h"

namespace pellora {

std::pair<glm::vec3, Tile*> WorldZone::GetRandomPointInZone(const std::vector<Tile*>& lastUsedTiles,
                                                            Tile* lastTile) {
  std::vector<Tile*> candidates;
  for (Tile* tile : m_Tiles) {
    // The authored list may hold empty entries; they are skipped before anything is asked of the
    // tile.
    if (tile == nullptr || !tile->IsUnlocked()) continue;
    if (std::find(lastUsedTiles.begin(), lastUsedTiles.end(), tile) != lastUsedTiles.end()) continue;
    // Without a last tile there is nothing to be linked to, so any unlocked tile not used lately
    // qualifies.
    if (lastTile != nullptr && !MapHelper::AreLinkedTiles(*tile, *lastTile)) continue;
    candidates.push_back(tile);
  }
  // The index must stay below the size: with three candidates, 0 to 2. The fallback to the last
  // tile is taken without passing it through the filters above.
  Tile* chosen =
      candidates.empty()
          ? lastTile
          : candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  // Reached with no candidate and no last tile. The null tile marks the result as empty, since the
  // origin alone could be a real point.
  if (chosen == nullptr) return {glm::vec3(0), nullptr};
  return chosen->GetRandomPointTile();
}

}  // namespace pellora
