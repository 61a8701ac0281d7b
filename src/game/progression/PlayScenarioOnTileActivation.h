// Plays a scenario when a tile opens, with the opening's flag: live when the player opens it, as a
// restore when the world is loaded with the tile open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {

class Scenario;
class Tile;

class PlayScenarioOnTileActivation : public engine::Component {
 public:
  Tile* tile = nullptr;
  Scenario* scenario = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Tile> subscribedTile;
  engine::EventToken token = 0;
};

}  // namespace pellora
