// What an unlock data plays when its side is paid: a scripted sequence of the progression module,
// linked from the tile's authored data. The world only starts it, live or as a restore.
#pragma once

#include "engine/core/Component.h"

namespace pellora {

class IScenario : public engine::Component {
 public:
  // Live (isInitializing false): the steps play with their delays. Restoring: their end states at once.
  virtual void Play(bool isInitializing) = 0;
};

}  // namespace pellora
