/*
 * A hit in play and the opening of the tile both feed one flag that is never reset: the hit sets
 * and saves it, the opening merges in the saved value, and either completes the goal. OnAwake
 * subscribes to both events and OnDestroy undoes it.
 */
#include "game/progression/ResourceHitGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resources/Resource.h"
#include "game/world/Tile.h"

namespace pellora {

void ResourceHitGoal::OnAwake() {
  if (resource == nullptr) {
    engine::Log::Error("[ResourceHitGoal] " + gameObject().name() + " has no resource; it never completes");
    return;
  }
  watched = resource;
  engine::Ref<ResourceHitGoal> self(this);
  hitToken = resource->OnHitPart.Add([self](const OnHitEvent&) {
    if (ResourceHitGoal* goal = self.Get()) goal->OnHitPart();
  });
  if (Tile* t = tile.Get()) {
    tileToken = t->OnActivate.Add([self](bool isInitializing) {
      if (ResourceHitGoal* goal = self.Get()) goal->OnTileActivated(isInitializing);
    });
  } else {
    engine::Log::Warning("[ResourceHitGoal] " + gameObject().name() + " stands on no tile; its hit is not kept");
  }
}

void ResourceHitGoal::OnDestroy() {
  if (Resource* r = watched.Get()) r->OnHitPart.Remove(hitToken);
  if (Tile* t = tile.Get()) t->OnActivate.Remove(tileToken);
}

void ResourceHitGoal::OnHitPart() {
  // Later hits stop here, so a hit saves and completes at most once per goal.
  if (hasResourceBeenHit) return;
  hasResourceBeenHit = true;
  SaveTileFlag(KeySuffix);
  Complete(false);
}

void ResourceHitGoal::OnTileActivated(bool isInitializing) {
  // Merged, not overwritten, so a hit made before the tile opened still counts when the saved flag
  // reads false.
  hasResourceBeenHit = hasResourceBeenHit || ReadTileFlag(KeySuffix);
  if (!hasResourceBeenHit) return;
  if (doNotRespawn) {
    if (Resource* r = watched.Get()) r->gameObject().SetActive(false);
  }
  Complete(isInitializing);
}

}  // namespace pellora
