// What the map manager needs of the spatial index that finds the player near zones: forgetting every
// registered zone when a world is unloaded. The entity-detection index implements it.
#pragma once

namespace pellora {

class IMappingManager {
 public:
  virtual ~IMappingManager() = default;
  virtual void Clear() = 0;
};

}  // namespace pellora
