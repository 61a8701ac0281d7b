/*
 * Subscribes to its tile's activation and completes the goal with the same initialising flag, so a
 * restored tile gives a restored completion.
 */
#include "game/progression/TileUnlockedGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/Tile.h"

namespace pellora {

void TileUnlockedGoal::OnAwake() {
  Tile* t = tile.Get();
  if (t == nullptr) {
    engine::Log::Error("[TileUnlockedGoal] " + gameObject().name() + " stands on no tile; it never completes");
    return;
  }
  engine::Ref<TileUnlockedGoal> self(this);
  tileToken = t->OnActivate.Add([self](bool isInitializing) {
    if (TileUnlockedGoal* goal = self.Get()) goal->Complete(isInitializing);
  });
}

void TileUnlockedGoal::OnDestroy() {
  // Does nothing if no tile was found or it has gone.
  if (Tile* t = tile.Get()) t->OnActivate.Remove(tileToken);
}

}  // namespace pellora
