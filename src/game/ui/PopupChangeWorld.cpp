/*
 * Drives the world selector: Awake wires the buttons, Open works out each item's look, and
 * OnItemPressed starts the change of world. A load may end long after the press, so waitingForMap
 * links the two: the OnMapLoaded handler hides the popup only for a load begun here and ignores
 * others.
 */
#include "game/ui/PopupChangeWorld.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/InventoryView.h"
#include "game/ui/PopupChangeWorldItem.h"
#include "game/ui/WorldChangeCover.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"
#include "game/world/WorldData.h"

namespace pellora {

void PopupChangeWorld::Inject(const engine::di::Container& container) {
  mapManager = &container.Resolve<MapManager>();
  gameDataManager = &container.Resolve<GameDataManager>();
}

void PopupChangeWorld::Awake() {
  View<PopupChangeWorld>::Awake();
  engine::Ref<PopupChangeWorld> self(this);
  for (PopupChangeWorldItem* item : items) {
    if (item == nullptr || item->button == nullptr || item->worldData == nullptr) {
      engine::Log::Error("[PopupChangeWorld] An item has no button or no world; it is left out");
      continue;
    }
    // The ID is copied into the handler, so a press does not need to reach back into the item or
    // its world data.
    const std::int32_t id = item->worldData->ID();
    clickTokens.emplace_back(item->button, item->button->onClick.Add([self, id] {
      if (PopupChangeWorld* popup = self.Get()) popup->OnItemPressed(id);
    }));
  }
  if (closeButton != nullptr) {
    clickTokens.emplace_back(closeButton, closeButton->onClick.Add([self] {
      if (PopupChangeWorld* popup = self.Get()) popup->Hide();
    }));
  }
  if (mapManager != nullptr) {
    mapLoadedToken = mapManager->OnMapLoaded.Add([self] {
      PopupChangeWorld* popup = self.Get();
      if (popup == nullptr || !popup->waitingForMap) return;
      popup->waitingForMap = false;
      popup->Hide();
    });
  }
}

void PopupChangeWorld::OnDestroy() {
  for (auto& [button, token] : clickTokens) button->onClick.Remove(token);
  clickTokens.clear();
  if (mapManager != nullptr) mapManager->OnMapLoaded.Remove(mapLoadedToken);
  View<PopupChangeWorld>::OnDestroy();
}

// The world after the current one is found by its place in `items`, not by its ID. With worlds 1,
// 2, 3 listed, 2 current and only 1 available besides, 1 and 2 are enabled, and 3 only with
// `enableNextWorld`. previousIsCurrent is updated last in the loop, so it still speaks of the item
// before.
void PopupChangeWorld::Open(bool enableNextWorld) {
  if (mapManager == nullptr || gameDataManager == nullptr) return;
  const std::int32_t current = mapManager->GetCurrentWorldID();
  bool previousIsCurrent = false;
  for (PopupChangeWorldItem* item : items) {
    if (item == nullptr || item->worldData == nullptr) continue;
    const std::int32_t w = item->worldData->ID();
    const bool isSelected = w == current;
    const bool isEnabled =
        isSelected || (previousIsCurrent && enableNextWorld) || gameDataManager->IsWorldDataAvailable(w);
    item->SetState(isSelected, isEnabled);
    previousIsCurrent = isSelected;
  }
  if (!IsVisible()) Show();
}

void PopupChangeWorld::OnItemPressed(std::int32_t worldID) {
  if (mapManager == nullptr) return;
  if (worldID == mapManager->GetCurrentWorldID()) {
    Hide();
    return;
  }
  // A world change under way takes no second one (a double tap, a press while the screen fades).
  WorldChangeCover* cover = WorldChangeCover::Instance();
  if (cover != nullptr && cover->IsTravelling()) return;
  // This comes after the early returns, so a press that changes no world leaves the inventory list
  // as it is.
  if (InventoryView* inventory = InventoryView::Instance()) inventory->Clear();
  // Must be set before the load starts: if the map finished loading within the call, a flag set
  // afterwards would miss the event and leave the popup open.
  waitingForMap = true;
  // Behind the cover when the scene has one (the loading moment of WorldChangeCover.h), else at once.
  if (cover != nullptr && cover->Travel(*mapManager, worldID)) return;
  mapManager->LoadWorld(worldID);
}

}  // namespace pellora
