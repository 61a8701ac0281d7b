// The bot's way from a finished world to the next: the world selector's spot that lets the player on (the
// spot with the next world enabled, on an open tile), and, once the selector is open and takes presses, a
// press on the next world's item, made on the screen as a finger would, through the interface's input; a
// selector opened on the way elsewhere is closed with its X the same way.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace engine {
class UiInput;
}

namespace pellora {
class Map;
class MapManager;
class Tile;
}  // namespace pellora

namespace pellora::app {

class WorldTravel {
 public:
  struct Spot {
    Tile* tile = nullptr;
    glm::vec3 position{0};
  };

  // Where the selector that leads on stands on `map`, if it is open and a world follows the current one.
  static std::optional<Spot> Destination(Map& map, MapManager& mapManager);
  // Presses the next world's item when the selector is shown and interactive; true once pressed.
  static bool PressNextWorld(MapManager& mapManager, engine::UiInput& ui);
  // Whether the selector is shown and takes presses.
  static bool SelectorOpen();
  // Whether the shown selector's item of the next world is enabled.
  static bool OffersNextWorld(MapManager& mapManager);
  // Presses the shown selector's close button; true once pressed.
  static bool CloseSelector(engine::UiInput& ui);
};

}  // namespace pellora::app
