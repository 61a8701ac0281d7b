/*
 * Shuffles a biome's resources by drawing random entries from a shrinking list until none is left.
 */
#include "game/world/BiomeData.h"

#include "game/world/Random.h"

namespace pellora {

std::vector<CurrencyAmount*> BiomeData::GetRandomResources() {
  std::vector<CurrencyAmount*> remaining;
  remaining.reserve(CurrencyAmounts.size());
  // The pointers lead into CurrencyAmounts, so they stay valid only while that vector is neither
  // resized nor destroyed.
  for (CurrencyAmount& amount : CurrencyAmounts) remaining.push_back(&amount);
  std::vector<CurrencyAmount*> result;
  result.reserve(remaining.size());
  while (!remaining.empty()) {
    const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(remaining.size())));
    result.push_back(remaining[index]);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return result;
}

}  // namespace pellora
