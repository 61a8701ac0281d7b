// A spatial index with nothing in it, bound until the entity-detection index is bound in its place by the
// game scene's composition root.
#pragma once

#include "game/world/IMappingManager.h"

namespace pellora {

class NullMappingManager final : public IMappingManager {
 public:
  void Clear() override {}
};

}  // namespace pellora
