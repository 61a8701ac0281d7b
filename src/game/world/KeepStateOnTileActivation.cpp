/*
 * Records the collider's enabled state on waking and puts it back whenever the parent tile raises
 * OnActivate, until the component is destroyed.
 */
#include "game/world/KeepStateOnTileActivation.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/Tile.h"

namespace pellora {

void KeepStateOnTileActivation::Awake() {
  parentTile = gameObject().GetComponentInParent<Tile>();
  collider = GetComponent<engine::Collider>();
  if (collider != nullptr) colliderEnabled = collider->enabled();
  if (parentTile == nullptr) return;
  tile_ = parentTile;
  // The tile's event holds the handler, so it reaches this component through a Ref and does
  // nothing once the component is gone.
  engine::Ref<KeepStateOnTileActivation> self(this);
  token_ = parentTile->OnActivate.Add([self](bool /*isInitializing*/) {
    KeepStateOnTileActivation* keeper = self.Get();
    if (keeper != nullptr && keeper->collider != nullptr) keeper->collider->SetEnabled(keeper->colliderEnabled);
  });
}

void KeepStateOnTileActivation::OnDestroy() {
  if (Tile* tile = tile_.Get()) tile->OnActivate.Remove(token_);
  parentTile = nullptr;
}

}  // namespace pellora
