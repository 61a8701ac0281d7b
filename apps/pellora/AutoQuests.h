// The bot's pursuit of the world's quests, beside its paying and harvesting (AutoPlayer): the goals that
// the rest of its play does not reach by itself. It fells a quest's tree once its tool can cut it and
// walks into a quest's lookout, riding where the way needs it. A delivery is a zone (paid like any
// other) and a crate is one of the facilities' errands (FacilityBot).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace pellora {
class InteractableAreaGoal;
class Map;
class Resource;
class ResourceDestroyedGoal;
class Tile;
}  // namespace pellora

namespace pellora::app {

class AutoPlayer;

class AutoQuests {
 public:
  struct Target {
    Resource* resource = nullptr;  // to fell; none for a place to walk into
    Tile* tile = nullptr;
    glm::vec3 point{0};
  };

  // The quest goals of a newly loaded map.
  void Rebuild(Map& map);
  // The nearest open quest goal in reach now, or false.
  bool Choose(AutoPlayer& bot, const glm::vec3& from, Target& target) const;

 private:
  std::vector<engine::Ref<ResourceDestroyedGoal>> fells;
  std::vector<engine::Ref<InteractableAreaGoal>> visits;
};

}  // namespace pellora::app
