/*
 * Runs a delivery zone whose progress per currency is kept in the world store. Init builds one
 * store key per objective, loads the saved progress, and then leaves the zone unlocked, activates
 * it, or waits for its tile to open. SaveCurrentResourcesZone writes progress back under the same
 * keys, and OnUnlock tells listeners such as ResourceGoal. The objectives and the two key lists
 * are matched by index, so their order must not change after Init.
 */
#include "game/progression/ResourceGoalZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/world/GameDataManager.h"
#include "game/world/Tile.h"

namespace pellora {

void ResourceGoalZone::Init() {
  if (initDone) return;
  initDone = true;
  // The fetch below works on Objectives(), so the authored list has to be handed over first.
  SetCurrencyObjectives(currencyObjectives_);
  UnlockZone::Init();
  dataManagerKeys.clear();
  objectiveKeys.clear();
  Tile* tile = parentTile.Get();
  if (tile == nullptr) {
    engine::Log::Error("[ResourceGoalZone] '" + gameObject().name() + "' stands on no tile: its deliveries are not kept.");
  } else {
    const std::string tag = GameDataManager::GetZoneTag(*tile, 0);
    for (const CurrencyObjective& objective : currencyObjectives_) {
      dataManagerKeys.push_back(tag + KeyInfix +
                                (objective.currency != nullptr ? objective.currency->CurrencyName() : std::string()));
      objectiveKeys.push_back(CurrencyObjective::ObjectiveKey(dataManagerKeys.back()));
    }
  }
  FetchCurrentResourcesZone();
  // The fetch may have unlocked the zone, and a finished zone must not subscribe or activate
  // again.
  if (isUnlocked) return;
  if (tile != nullptr && !tile->IsUnlocked()) {
    engine::Ref<ResourceGoalZone> self(this);
    tileToken = tile->OnActivate.Add([self](bool isInitializing) {
      if (ResourceGoalZone* zone = self.Get()) zone->Activate(isInitializing);
    });
  } else if (!AllReached()) {
    // Reached when the tile is already open or there is no tile, so there is no opening to wait
    // for.
    Activate(false);
  }
}

void ResourceGoalZone::OnDestroy() {
  if (Tile* tile = parentTile.Get()) tile->OnActivate.Remove(tileToken);
  UnlockZone::OnDestroy();
}

void ResourceGoalZone::FetchCurrentResourcesZone() {
  std::vector<CurrencyObjective>& objectives = Objectives();
  std::size_t reachedCount = 0;
  const KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  for (std::size_t i = 0; i < objectives.size(); ++i) {
    if (store != nullptr && i < dataManagerKeys.size() && store->Contains(dataManagerKeys[i])) {
      objectives[i].Fetch(*store, dataManagerKeys[i]);
    }
    // An objective asking for nothing counts as delivered, or the zone could never complete.
    if (objectives[i].IsReached()) ++reachedCount;
  }
  RaiseInitialization();
  // With two objectives and one reached, 1 < 2 leaves the zone locked. An empty list gives 0 < 0,
  // which is false, so the zone unlocks.
  if (isUnlocked || reachedCount < objectives.size()) return;
  Deactivate();
  OnUnlock(true);
}

void ResourceGoalZone::SaveCurrentResourcesZone() {
  KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  if (store == nullptr) {
    engine::Log::Error("[ResourceGoalZone] No world store is open: the delivery is not saved.");
    return;
  }
  const std::vector<CurrencyObjective>& objectives = CurrencyObjectives();
  // Without a tile the key list is empty, so the second bound ends the loop before anything is
  // written.
  for (std::size_t i = 0; i < objectives.size() && i < dataManagerKeys.size(); ++i)
    objectives[i].Save(*store, dataManagerKeys[i], objectiveKeys[i]);
}

void ResourceGoalZone::UpdatePosObjective() {
  ResourceGoalPanel* label = objectiveLabel.Get();
  if (label == nullptr) return;
  const engine::Transform& at = resourcePanelPosition != nullptr ? *resourcePanelPosition : transform();
  label->Initialize(parentTile.Get(), at.position());
}

void ResourceGoalZone::PopParticles(CurrencySOImpl* currency, FlightCallback callback) {
  if (resourceAnimationPlayerToTile == nullptr) {
    // The caller still gets its callback when there is no animation to play.
    if (callback) callback();
    return;
  }
  const engine::Transform& at =
      endResourceAnimationPosition != nullptr ? *endResourceAnimationPosition : transform();
  resourceAnimationPlayerToTile->PopParticles(currency, 1, FlightSeconds, at.position(), std::move(callback));
}

void ResourceGoalZone::OnUnlock(bool isInitializing) {
  // The base unlock runs first, so listeners hear of the unlock only after the zone's own handling
  // of it.
  UnlockZone::OnUnlock(isInitializing);
  OnZoneUnlocked.Invoke(isInitializing);
}

}  // namespace pellora
