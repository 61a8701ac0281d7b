// Drops every game event. Bound as the game's event road until the analytics event manager is bound in
// its place by the game scene's composition root.
#pragma once

#include "game/world/IGameEventManager.h"

namespace pellora {

class NullGameEventManager final : public IGameEventManager {
 public:
  void TrackEvent(const std::string& /*eventType*/, const EventProperties& /*keyValuePairs*/) override {}
};

}  // namespace pellora
