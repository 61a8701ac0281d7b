// Completes the first time its resource is hit, and remembers it under its tile
// ("<zone tag>_ResourceHit"). When the tile opens after a restart the goal completes again with the
// activation's flag and, with doNotRespawn, the resource is hidden for good.
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class Resource;
struct OnHitEvent;

class ResourceHitGoal : public Goal {
 public:
  static constexpr const char* KeySuffix = "_ResourceHit";

  // Authored.
  Resource* resource = nullptr;
  bool doNotRespawn = false;

  const char* GoalType() const override { return "ResourceHitGoal"; }
  bool HasResourceBeenHit() const { return hasResourceBeenHit; }
  Resource* Target() const { return watched.Get(); }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnHitPart();
  void OnTileActivated(bool isInitializing);

  engine::Ref<Resource> watched;
  engine::EventToken hitToken = 0;
  engine::EventToken tileToken = 0;
  bool hasResourceBeenHit = false;
};

}  // namespace pellora
