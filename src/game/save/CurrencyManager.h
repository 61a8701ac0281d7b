// Owns the currency store ("Save_Data.data") and ties every authored currency to it; offers gains and
// spends, including the all-or-nothing spend of several currencies that upgrades pay with.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/save/CurrencyAmount.h"
#include "game/save/CurrencyObjective.h"
#include "game/save/EEARNTYPE.h"
#include "game/save/KeyValueJsonStore.h"

namespace pellora {

class CurrencySOImpl;

class CurrencyManager {
 public:
  static constexpr const char* StoreFileName = "Save_Data";
  static constexpr const char* StoreExtension = ".data";

  // Opens the store and initialises every currency with it. The currencies (authored assets) must
  // outlive the manager; it detaches them from its store when destroyed.
  explicit CurrencyManager(std::vector<CurrencySOImpl*> currencies);
  ~CurrencyManager();
  CurrencyManager(const CurrencyManager&) = delete;
  CurrencyManager& operator=(const CurrencyManager&) = delete;

  const std::vector<CurrencySOImpl*>& Currencies() const { return currencies; }

  // Writes the store when it holds changes.
  void Save();

  void GainCurrency(CurrencySOImpl& currency, float amount, EEARNTYPE earnType);
  void SpendCurrency(CurrencySOImpl& currency, float amount);
  // All or nothing: every entry is checked first (repeated currencies by their summed amount); when one
  // cannot be paid nothing is spent and the answer is false.
  bool SpendCurrencies(const std::vector<std::pair<CurrencySOImpl*, float>>& costs);
  bool SpendCurrencies(const std::vector<CurrencyAmount>& costs);
  // Objectives pay their full target `amount`.
  bool SpendCurrencies(const std::vector<CurrencyObjective>& objectives);

  const KeyValueJsonStore& Store() const { return currencyData; }

  // Raised whenever the value of any currency is set.
  engine::Event<> OnCurrencyChangedEvent;

 private:
  std::vector<CurrencySOImpl*> currencies;
  KeyValueJsonStore currencyData;
  std::vector<engine::EventToken> subscriptions;
};

}  // namespace pellora
