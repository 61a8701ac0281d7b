// What a plain loot bag gives: one currency, one amount.
#pragma once

#include <cstdint>

namespace pellora {

class CurrencySOImpl;

struct LootBagData {
  CurrencySOImpl* m_Currency = nullptr;
  std::int32_t m_AmountReward = 0;
};

}  // namespace pellora
