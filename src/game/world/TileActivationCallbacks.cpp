/*
 * Awake subscribes to the nearest parent Tile, and OnDestroy removes that subscription with the
 * stored token.
 */
#include "game/world/TileActivationCallbacks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/Tile.h"

namespace pellora {

void TileActivationCallbacks::Awake() {
  parentTile = gameObject().GetComponentInParent<Tile>();
  Tile* tile = parentTile.Get();
  if (tile == nullptr) {
    engine::Log::Error("[TileActivationCallbacks] '" + gameObject().name() + "' stands on no tile.");
    return;
  }
  activateToken = tile->OnActivate.Add([this](bool isInitializing) { onTileActivation.Invoke(isInitializing); });
}

void TileActivationCallbacks::OnDestroy() {
  // Awake subscribes to nothing when it finds no tile, so there is then no token to give back.
  if (Tile* tile = parentTile.Get()) tile->OnActivate.Remove(activateToken);
}

}  // namespace pellora
