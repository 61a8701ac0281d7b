// The resources a biome yields, as authored in the biome table.
#pragma once

#include <vector>

#include "game/save/CurrencyAmount.h"
#include "game/world/BiomeType.h"

namespace pellora {

class BiomeData {
 public:
  // Every amount once, in a random order; the entries are the table's own (not copies).
  std::vector<CurrencyAmount*> GetRandomResources();

  // Authored.
  BiomeType biomeType = BiomeType::Forest;
  std::vector<CurrencyAmount> CurrencyAmounts;
};

}  // namespace pellora
