// Sends the milestone event of a marked tile when the player opens it: the first tile, the first tile of
// a new biome, the last tile of a world. A tile restored at load sends nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "game/world/ETileType.h"

namespace pellora {

class IGameEventManager;
class Tile;

class EventTrackUnlockTile : public engine::Component, public engine::di::Injectable {
 public:
  ETileType m_TileType = ETileType::FIRST_TILE;

  void Inject(const engine::di::Container& container) override;

  // The event of a tile type ("unlock_first_tile", "discover_biome", "end_world").
  static const char* EventName(ETileType type);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTileActivated(bool isInitializing);

  IGameEventManager* eventManager = nullptr;
  engine::Ref<Tile> tile;
  engine::EventToken token = 0;
};

}  // namespace pellora
