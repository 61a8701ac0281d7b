// A set of tiles inside which mobile resources wander from point to point.
#pragma once

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pellora {

class Tile;

class WorldZone : public engine::Component {
 public:
  // A random walkable point on an unlocked tile of the zone linked to `lastTile` and not in
  // `lastUsedTiles`; on `lastTile` itself when there is none.
  std::pair<glm::vec3, Tile*> GetRandomPointInZone(const std::vector<Tile*>& lastUsedTiles, Tile* lastTile);

  // Authored.
  std::vector<Tile*> m_Tiles;
  // Run time.
  std::vector<Tile*> activatedTiles;
};

}  // namespace pellora
