/*
 * Finds where on the map the bot must go to reach the next world, then drives the world selector
 * there by simulated taps. The next world is the one whose ID is one above the current ID, both
 * when a destination is sought and when the selector's item is picked. The calls hold no state
 * between them: each one looks up the popup instance again, so a caller can repeat them every
 * frame until one succeeds. Presses are refused while the selector is hidden or in transition.
 */
#include "WorldTravel.h"

#include "BotTime.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/ui/PopupChangeWorld.h"
#include "game/ui/PopupChangeWorldItem.h"
#include "game/ui/ShowPopupChangeWorld.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"
#include "game/world/WorldData.h"

namespace pellora::app {

namespace {

bool HasWorld(const MapManager& mapManager, std::int32_t id) {
  for (const WorldData* world : mapManager.Worlds()) {
    if (world != nullptr && world->ID() == id) return true;
  }
  return false;
}

}  // namespace

std::optional<WorldTravel::Spot> WorldTravel::Destination(Map& map, MapManager& mapManager) {
  // With current ID 2 this looks for 3; in the last world nothing matches, and the map is not
  // searched.
  if (!HasWorld(mapManager, mapManager.GetCurrentWorldID() + 1)) return std::nullopt;
  std::vector<ShowPopupChangeWorld*> spots;
  map.gameObject().GetComponentsInChildren(spots);
  for (ShowPopupChangeWorld* spot : spots) {
    // The first spot that passes every test wins, in the order the children are returned.
    if (!spot->enableNextWorld || spot->interactableArea == nullptr || !spot->interactableArea->IsActive()) continue;
    Tile* tile = spot->gameObject().GetComponentInParent<Tile>();
    if (tile == nullptr || !tile->IsUnlocked()) continue;
    // The position is the spot's own, not the tile's centre.
    return Spot{tile, spot->transform().position()};
  }
  return std::nullopt;
}

bool WorldTravel::SelectorOpen() {
  const PopupChangeWorld* popup = PopupChangeWorld::Instance();
  return popup != nullptr && popup->IsVisible() && !popup->InTransition();
}

namespace {

PopupChangeWorldItem* NextWorldItem(MapManager& mapManager) {
  PopupChangeWorld* popup = PopupChangeWorld::Instance();
  if (popup == nullptr) return nullptr;
  const std::int32_t next = mapManager.GetCurrentWorldID() + 1;
  for (PopupChangeWorldItem* item : popup->items) {
    if (item != nullptr && item->worldData != nullptr && item->worldData->ID() == next && item->IsEnabled()) return item;
  }
  return nullptr;
}

// A press and release at the middle of `button`, as a finger makes it.
bool Press(const engine::Button* button, engine::UiInput& ui) {
  const auto* rect = button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) return false;
  const glm::vec2 at = rect->screenRect().center();
  // Lives until the function returns, so it spans both the press and the release.
  const BotTime::GameWork press;
  ui.PointerDown(at);
  ui.PointerUp(at);
  return true;
}

}  // namespace

bool WorldTravel::OffersNextWorld(MapManager& mapManager) {
  return SelectorOpen() && NextWorldItem(mapManager) != nullptr;
}

bool WorldTravel::PressNextWorld(MapManager& mapManager, engine::UiInput& ui) {
  if (!SelectorOpen()) return false;
  const PopupChangeWorldItem* item = NextWorldItem(mapManager);
  return item != nullptr && Press(item->button, ui);
}

bool WorldTravel::CloseSelector(engine::UiInput& ui) {
  const PopupChangeWorld* popup = PopupChangeWorld::Instance();
  // SelectorOpen is tested first because it also proves the instance is not null before
  // closeButton is read.
  return SelectorOpen() && Press(popup->closeButton, ui);
}

}  // namespace pellora::app
