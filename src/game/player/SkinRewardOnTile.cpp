/*
 * Ties the gift of one skin to the activation event of the tile found among its parents,
 * subscribing in Awake and unsubscribing in OnDestroy.
 */
#include "game/player/SkinRewardOnTile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/PlayerSkinManager.h"
#include "game/world/Tile.h"

namespace pellora {

void SkinRewardOnTile::Awake() {
  parentTile = gameObject().GetComponentInParent<Tile>();
  Tile* tile = parentTile.Get();
  if (tile == nullptr) {
    engine::Log::Error("[SkinRewardOnTile] '" + name() + "' stands on no tile; the skin '" + skinId + "' is never given");
    return;
  }
  // The callback carries its own copy of the id and does not touch this component; changing skinId
  // afterwards does not alter the gift.
  const std::string id = skinId;
  activateToken = tile->OnActivate.Add([id](bool isInitializing) {
    if (isInitializing) return;
    if (PlayerSkinManager* skins = PlayerSkinManager::Find()) skins->OwnSkin(id);
  });
}

void SkinRewardOnTile::OnDestroy() {
  if (Tile* tile = parentTile.Get()) tile->OnActivate.Remove(activateToken);
}

}  // namespace pellora
