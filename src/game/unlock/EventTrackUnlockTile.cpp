/*
 * Reports the opening of a tile as a game event chosen by the authored tile type. Awake subscribes
 * to the parent tile, and OnTileActivated filters, names and sends.
 */
#include "game/unlock/EventTrackUnlockTile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/IGameEventManager.h"
#include "game/world/Tile.h"

namespace pellora {

void EventTrackUnlockTile::Inject(const engine::di::Container& container) {
  // May be null; it is checked at each activation, which then sends nothing.
  eventManager = container.TryResolve<IGameEventManager>();
}

const char* EventTrackUnlockTile::EventName(ETileType type) {
  switch (type) {
    case ETileType::FIRST_TILE:
      return "unlock_first_tile";
    case ETileType::DISCOVER_BIOME:
      return "discover_biome";
    case ETileType::END_WORLD:
      return "end_world";
  }
  // Reached when the stored value is none of the three enumerators; the caller logs it.
  return nullptr;
}

void EventTrackUnlockTile::Awake() {
  Tile* parent = gameObject().GetComponentInParent<Tile>();
  if (parent == nullptr) {
    engine::Log::Error("[EventTrackUnlockTile] '" + gameObject().name() +
                       "' stands on no tile; it sends nothing.");
    return;
  }
  tile = parent;
  token = parent->OnActivate.Add([this](bool isInitializing) { OnTileActivated(isInitializing); });
}

void EventTrackUnlockTile::OnDestroy() {
  // Needed because the callback holds a bare this, which the tile would otherwise call after the
  // component is gone.
  if (Tile* parent = tile.Get()) parent->OnActivate.Remove(token);
  tile.Reset();
}

void EventTrackUnlockTile::OnTileActivated(bool isInitializing) {
  // An activation flagged as initializing is not a new unlock, so it is not reported.
  if (isInitializing || eventManager == nullptr) return;
  const char* name = EventName(m_TileType);
  if (name == nullptr) {
    engine::Log::Error("[EventTrackUnlockTile] Unknown tile type " +
                       std::to_string(static_cast<int>(m_TileType)) + " on '" + gameObject().name() +
                       "'; nothing sent.");
    return;
  }
  Tile* parent = tile.Get();
  // Only this type carries the tile's position tag; the others send no parameters.
  if (m_TileType == ETileType::DISCOVER_BIOME && parent != nullptr) {
    eventManager->TrackEvent(name, {{"position_tag", parent->GetPosTag()}});
  } else {
    eventManager->TrackEvent(name, {});
  }
}

}  // namespace pellora
