// A cost, reward or yield: one currency with a whole amount. Biomes list the resources they yield with
// it; facilities and circuits price their upgrades with it.
#pragma once

#include <cstdint>

namespace pellora {

class CurrencySOImpl;

class CurrencyAmount {
 public:
  CurrencyAmount() = default;
  CurrencyAmount(CurrencySOImpl* currencyAsset, std::int32_t value)
      : currency(currencyAsset), amount(value) {}

  CurrencySOImpl* Currency() const { return currency; }
  std::int32_t Amount() const { return amount; }
  void OvverideCurrencyAmount(std::int32_t newAmount) { amount = newAmount; }
  void AddCurrencyAmount(std::int32_t added) { amount += added; }

  // Authored.
  CurrencySOImpl* currency = nullptr;
  std::int32_t amount = 0;
};

}  // namespace pellora
