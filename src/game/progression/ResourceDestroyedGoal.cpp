/*
 * Completes the goal from two sources: the resource running empty in play, and the tile's
 * activation when the emptying is already on record. OnEmptyPart sets the member and the tile flag
 * before completing, and OnTileActivated checks both before completing again with the activation's
 * flag. The tile is inherited from the base class and may be absent.
 */
#include "game/progression/ResourceDestroyedGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resources/Resource.h"
#include "game/world/Tile.h"

namespace pellora {

void ResourceDestroyedGoal::OnAwake() {
  if (resource == nullptr) {
    engine::Log::Error("[ResourceDestroyedGoal] " + gameObject().name() + " has no resource; it never completes");
    return;
  }
  watched = resource;
  engine::Ref<ResourceDestroyedGoal> self(this);
  emptyToken = resource->OnEmptyPart.Add([self] {
    if (ResourceDestroyedGoal* goal = self.Get()) goal->OnEmptyPart();
  });
  // Without a tile the goal still completes in play, but no activation can repeat it.
  if (Tile* t = tile.Get()) {
    tileToken = t->OnActivate.Add([self](bool isInitializing) {
      if (ResourceDestroyedGoal* goal = self.Get()) goal->OnTileActivated(isInitializing);
    });
  } else {
    engine::Log::Warning("[ResourceDestroyedGoal] " + gameObject().name() + " stands on no tile; its felling is not kept");
  }
}

void ResourceDestroyedGoal::OnDestroy() {
  if (Resource* r = watched.Get()) r->OnEmptyPart.Remove(emptyToken);
  if (Tile* t = tile.Get()) t->OnActivate.Remove(tileToken);
}

void ResourceDestroyedGoal::OnEmptyPart() {
  hasResourceBeenDestroyed = true;
  SaveTileFlag(KeySuffix);
  Complete(false);
}

void ResourceDestroyedGoal::OnTileActivated(bool isInitializing) {
  hasResourceBeenDestroyed = hasResourceBeenDestroyed || ReadTileFlag(KeySuffix);
  if (hasResourceBeenDestroyed) Complete(isInitializing);
}

}  // namespace pellora
