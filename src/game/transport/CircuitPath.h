// A path circuit: a character or object walks it (once, or as its follow type says), or it has no follower
// at all and only shapes a path for goals.
#pragma once

#include "game/transport/Circuit.h"

namespace pellora {

class CircuitPath : public Circuit {
 public:
  void Init(Track& firstTrack, bool isInitializing) override;
};

}  // namespace pellora
