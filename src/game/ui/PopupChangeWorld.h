// The world selector: one item per world, in the authored order. Opened by the selector's area on the
// map; it marks the current world, enables the worlds the player has played and, when the area allows
// it, the one after the current world. Pressing another world empties the inventory list, loads that
// world and closes the popup once the new map is laid out; pressing the current world closes it. The
// button handler does not test the item's state: a closed world's button is covered by its look.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/ui/View.h"

namespace engine {
class Button;
}

namespace pellora {

class GameDataManager;
class MapManager;
class PopupChangeWorldItem;

class PopupChangeWorld : public View<PopupChangeWorld>, public engine::di::Injectable {
 public:
  // Authored.
  std::vector<PopupChangeWorldItem*> items;
  engine::Button* closeButton = nullptr;  // optional: hides the popup

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  void Open(bool enableNextWorld);
  // What an item's button does.
  void OnItemPressed(std::int32_t worldID);

 private:
  MapManager* mapManager = nullptr;
  GameDataManager* gameDataManager = nullptr;
  std::vector<std::pair<engine::Button*, engine::EventToken>> clickTokens;
  engine::EventToken mapLoadedToken = 0;
  bool waitingForMap = false;
};

}  // namespace pellora
