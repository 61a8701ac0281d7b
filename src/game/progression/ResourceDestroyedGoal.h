// Completes each time its resource is emptied (a great tree felled), and remembers it under its tile
// ("<zone tag>_ResourceDestroyed"), so that it completes again, restoring, when the tile opens at load.
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class Resource;

class ResourceDestroyedGoal : public Goal {
 public:
  static constexpr const char* KeySuffix = "_ResourceDestroyed";

  Resource* resource = nullptr;  // authored

  const char* GoalType() const override { return "ResourceDestroyedGoal"; }
  bool HasResourceBeenDestroyed() const { return hasResourceBeenDestroyed; }
  Resource* Target() const { return watched.Get(); }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnEmptyPart();
  void OnTileActivated(bool isInitializing);

  engine::Ref<Resource> watched;
  engine::EventToken emptyToken = 0;
  engine::EventToken tileToken = 0;
  bool hasResourceBeenDestroyed = false;
};

}  // namespace pellora
