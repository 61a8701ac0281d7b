// Watches the saved flags of goals against the world that is laid out: a flag that no goal of the map
// reads (its goal was moved or taken out of the world) is named once in the log and left alone, so
// that nothing saved is lost and nothing else reads it. Bound in the game scene; runs after each load.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine::di {
class Container;
}

namespace pellora {

class GameDataManager;
class KeyValueJsonStore;
class Map;
class MapManager;

class SavedGoalFlags {
 public:
  SavedGoalFlags(MapManager& mapManager, GameDataManager& gameDataManager);
  ~SavedGoalFlags();
  SavedGoalFlags(const SavedGoalFlags&) = delete;
  SavedGoalFlags& operator=(const SavedGoalFlags&) = delete;

  // The flags of `store` that no goal of `map` reads, each logged.
  static std::vector<std::string> ReportUnread(Map& map, const KeyValueJsonStore& store);

 private:
  MapManager& mapManager;
  GameDataManager& gameDataManager;
  engine::EventToken loadedToken = 0;
};

// Binds the goals' services in the game scene.
void InstallProgression(engine::di::Container& container);

}  // namespace pellora
