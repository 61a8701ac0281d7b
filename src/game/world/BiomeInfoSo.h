// The authored table of biomes and the resources each yields (the offline earnings pay from it).
#pragma once

#include <optional>
#include <vector>

#include "engine/content/DataAsset.h"
#include "game/world/BiomeData.h"

namespace pellora {

class BiomeInfoSo : public engine::DataAsset {
 public:
  // The random resources of the first entry of that biome. A biome without an entry is an authoring
  // fault: it logs "no resource data found for this biome type => <name>" and gives nothing.
  std::optional<std::vector<CurrencyAmount*>> GetRandomResourcesFromBiomeType(BiomeType type);

  // Authored.
  std::vector<BiomeData> BiomeDatas;
};

}  // namespace pellora
