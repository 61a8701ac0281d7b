// Marks a group of tiles as one biome: every tile takes the BiomeInfo of its nearest parent.
#pragma once

#include "engine/core/Component.h"
#include "game/world/BiomeType.h"

namespace pellora {

class BiomeInfo : public engine::Component {
 public:
  BiomeType biomeType = BiomeType::Forest;  // authored as "BiomeType"
};

}  // namespace pellora
