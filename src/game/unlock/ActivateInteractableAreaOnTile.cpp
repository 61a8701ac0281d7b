/*
 * Subscribes to the parent tile's activation in Awake and passes it on to the area, flag included,
 * until OnDestroy unsubscribes.
 */
#include "game/unlock/ActivateInteractableAreaOnTile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/Tile.h"

namespace pellora {

void ActivateInteractableAreaOnTile::Awake() {
  parentTile = gameObject().GetComponentInParent<Tile>();
  Tile* tile = parentTile.Get();
  if (tile == nullptr) {
    engine::Log::Error("[ActivateInteractableAreaOnTile] '" + gameObject().name() + "' stands on no tile.");
    return;
  }
  // The callback captures this Ref rather than the component, so an area destroyed before its tile
  // is simply skipped.
  engine::Ref<InteractableArea> area(interactableArea);
  activateToken = tile->OnActivate.Add([area](bool isInitializing) {
    if (InteractableArea* target = area.Get()) target->Activate(isInitializing);
  });
}

void ActivateInteractableAreaOnTile::OnDestroy() {
  if (Tile* tile = parentTile.Get()) tile->OnActivate.Remove(activateToken);
}

}  // namespace pellora
