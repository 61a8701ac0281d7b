/*
 * Connects a list of currencies to one store and funnels their value changes into a single event,
 * then undoes both on destruction. The spends of several currencies all end in the overload taking
 * pairs, which checks the summed costs before it takes anything.
 */
#include "game/save/CurrencyManager.h"

#include "game/save/CurrencySOImpl.h"

namespace pellora {

// The store is opened in the initialiser list, so saved amounts are there when Init reads them.
// `list` has been moved from, hence the loop over the member.
CurrencyManager::CurrencyManager(std::vector<CurrencySOImpl*> list)
    : currencies(std::move(list)), currencyData(StoreFileName, StoreExtension) {
  subscriptions.reserve(currencies.size());
  for (CurrencySOImpl* currency : currencies) {
    currency->Init(&currencyData);
    // Tokens are kept in the order of `currencies`; the destructor pairs them by index.
    subscriptions.push_back(
        currency->OnValueChanged().Add([this](float) { OnCurrencyChangedEvent.Invoke(); }));
  }
}

// Init(nullptr) keeps each currency's value but drops its store pointer, which would otherwise
// dangle once currencyData is gone.
CurrencyManager::~CurrencyManager() {
  for (std::size_t i = 0; i < currencies.size(); ++i) {
    currencies[i]->OnValueChanged().Remove(subscriptions[i]);
    currencies[i]->Init(nullptr);
  }
}

void CurrencyManager::Save() {
  currencyData.Flush();
}

void CurrencyManager::GainCurrency(CurrencySOImpl& currency, float amount, EEARNTYPE earnType) {
  currency.GainCurrency(amount, earnType);
}

// A refused spend is silent here: with 5 held, spending 8 changes nothing.
void CurrencyManager::SpendCurrency(CurrencySOImpl& currency, float amount) {
  (void)currency.SpendCurrency(amount);
}

bool CurrencyManager::SpendCurrencies(const std::vector<std::pair<CurrencySOImpl*, float>>& costs) {
  // A currency listed twice must be affordable for both entries together, or the second spend would
  // fail after the first one was taken.
  std::vector<std::pair<CurrencySOImpl*, float>> totals;
  for (const auto& [currency, amount] : costs) {
    if (currency == nullptr) return false;
    bool merged = false;
    for (auto& total : totals) {
      if (total.first == currency) {
        total.second += amount;
        merged = true;
      }
    }
    if (!merged) totals.emplace_back(currency, amount);
  }
  // With 10 held, two entries of 6 would each pass alone, but their total of 12 is refused. An
  // empty list passes and returns true.
  for (const auto& [currency, amount] : totals) {
    if (!currency->CanSpendCurrency(amount)) return false;
  }
  for (const auto& [currency, amount] : costs) currency->SpendCurrency(amount);
  return true;
}

bool CurrencyManager::SpendCurrencies(const std::vector<CurrencyAmount>& costs) {
  std::vector<std::pair<CurrencySOImpl*, float>> list;
  list.reserve(costs.size());
  for (const CurrencyAmount& cost : costs)
    list.emplace_back(cost.Currency(), static_cast<float>(cost.Amount()));
  return SpendCurrencies(list);
}

bool CurrencyManager::SpendCurrencies(const std::vector<CurrencyObjective>& objectives) {
  std::vector<std::pair<CurrencySOImpl*, float>> list;
  list.reserve(objectives.size());
  for (const CurrencyObjective& objective : objectives)
    list.emplace_back(objective.currency, objective.amount);
  return SpendCurrencies(list);
}

}  // namespace pellora
