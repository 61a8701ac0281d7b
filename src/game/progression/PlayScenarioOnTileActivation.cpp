/*
 * Subscribes to a tile's activation in Awake, passes its flag to the scenario, and unsubscribes on
 * destruction.
 */
#include "game/progression/PlayScenarioOnTileActivation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/Scenario.h"
#include "game/world/Tile.h"

namespace pellora {

void PlayScenarioOnTileActivation::Awake() {
  if (tile == nullptr || scenario == nullptr) {
    engine::Log::Error("[PlayScenarioOnTileActivation] '" + gameObject().name() + "' names no " +
                       (tile == nullptr ? "tile" : "scenario") + "; it plays nothing.");
    return;
  }
  // The handler holds the scenario by Ref and does not touch this component, so a scenario
  // destroyed before the tile opens is simply skipped.
  engine::Ref<Scenario> target(scenario);
  token = tile->OnActivate.Add([target](bool isInitializing) {
    if (Scenario* s = target.Get()) s->Play(isInitializing);
  });
  subscribedTile = tile;
}

void PlayScenarioOnTileActivation::OnDestroy() {
  // The tile may go first when the whole map is destroyed.
  if (Tile* subscribed = subscribedTile.Get()) subscribed->OnActivate.Remove(token);
  subscribedTile.Reset();
}

}  // namespace pellora
