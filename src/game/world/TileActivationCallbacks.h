// Invokes its callbacks, passing the restoring flag on, whenever the tile it stands on opens: what the
// worlds use to set something going when the player opens a place (a traveller's journey home), and to
// show it done at once when a restored world opens that tile again.
#pragma once

#include "engine/core/BoundCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {

class Tile;

class TileActivationCallbacks : public engine::Component {
 public:
  engine::BoundCallbacks onTileActivation;  // authored

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Tile> parentTile;
  engine::EventToken activateToken = 0;
};

}  // namespace pellora
