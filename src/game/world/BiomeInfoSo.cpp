/*
 * Looks a biome up in the table and returns its shuffled resources.
 */
#include "game/world/BiomeInfoSo.h"

#include "engine/core/Log.h"

namespace pellora {

std::optional<std::vector<CurrencyAmount*>> BiomeInfoSo::GetRandomResourcesFromBiomeType(BiomeType type) {
  // Iterates by reference because the returned pointers lead into the entry; a copy would leave
  // them dangling.
  for (BiomeData& data : BiomeDatas) {
    if (data.biomeType == type) return data.GetRandomResources();
  }
  engine::Log::Error("[BiomeInfoSo] no resource data found for this biome type => " + BiomeTypeName(type));
  return std::nullopt;
}

}  // namespace pellora
