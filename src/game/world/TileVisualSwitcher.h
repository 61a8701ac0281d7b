// Shows the visual variant of a tile's kind (basic, deck, bridge ...) and hides the others.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/world/TypeTile.h"

namespace pellora {

class TileVisualSwitcher : public engine::Component {
 public:
  // Each variant's object is active, and its collider enabled, exactly when its kind is `eTypeTile`.
  void Switch(ETypeTile eTypeTile);

  // Authored.
  std::vector<TypeTile> m_TypeTiles;
};

}  // namespace pellora
