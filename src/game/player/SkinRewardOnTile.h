// Gives the player a skin when the tile it stands on is opened in play (an outfit found in a new land):
// the skin becomes owned and the skin drawer shows it. Restoring a saved tile gives nothing again; the
// skin's own saved state remembers it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {

class Tile;

class SkinRewardOnTile : public engine::Component {
 public:
  std::string skinId;  // authored

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Tile> parentTile;
  engine::EventToken activateToken = 0;
};

}  // namespace pellora
