#include "game/save/CurrencySOImpl.h"

#include <cmath>

namespace pellora {

void CurrencySOImpl::Init(IKeyValueStore* store) {
  currencyData = store;
  storeKey = CurrencyKey();  // written on every change: built once
  if (currencyData == nullptr) return;
  const std::string& key = storeKey;
  // nearbyint rounds in the default mode, to nearest with halves to even: 2.5 loads as 2, 3.5 as 4.
  value = std::nearbyint(currencyData->GetFloatOrDefault(key, 0.0f));
  unlocked = currencyData->Contains(key);
}

void CurrencySOImpl::SetCurrency(float newValue) {
  value = newValue;
  if (currencyData != nullptr) currencyData->SetFloat(storeKey, value);
  unlocked = true;
  onValueChanged.Invoke(value);
}

void CurrencySOImpl::GainCurrency(float gain, EEARNTYPE earnType) {
  SetCurrency(value + gain);
  onChanged.Invoke(*this, gain, earnType);
}

bool CurrencySOImpl::SpendCurrency(float spend) {
  if (!CanSpendCurrency(spend)) return false;
  SetCurrency(value - spend);
  onChanged.Invoke(*this, -spend, EEARNTYPE::NONE);
  return true;
}

}  // namespace pellora
