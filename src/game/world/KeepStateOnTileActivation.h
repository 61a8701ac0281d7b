// Keeps a collider in the enabled state it was authored with when its tile opens: a tile switches all of
// its colliders on as it opens, and a collider authored as disabled must stay disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace pellora {

class Tile;

class KeepStateOnTileActivation : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  Tile* parentTile = nullptr;
  engine::Collider* collider = nullptr;
  bool colliderEnabled = false;

 private:
  engine::Ref<Tile> tile_;  // the tile may go first when the map is destroyed
  engine::EventToken token_ = 0;
};

}  // namespace pellora
