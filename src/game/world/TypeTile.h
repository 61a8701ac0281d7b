// One visual variant of a tile: the object that shows it and its collider.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/ETypeTile.h"

namespace pellora {

struct TypeTile {
  ETypeTile m_TypeTile = ETypeTile::Basic;
  engine::GameObject* m_TileObj = nullptr;
  engine::Collider* m_Collider = nullptr;
};

}  // namespace pellora
