/*
 * Tests, labels and saves the progress of one currency objective. The paid amount and the target
 * go under two keys, the second derived from the first by a suffix.
 */
#include "game/save/CurrencyObjective.h"

#include "game/save/CurrencySOImpl.h"

namespace pellora {

namespace {
constexpr const char* kObjectiveSuffix = "_Objective";
}

// With a target of 20 and 15 paid, holding 5 is enough. Without a currency the answer is false.
bool CurrencyObjective::HasEnough() const {
  return currency != nullptr && currency->Value() >= amount - currentAmount;
}

std::string CurrencyObjective::GetIconFormat() const {
  return "<sprite name=" + (currency != nullptr ? currency->CurrencyName() : std::string()) + ">";
}

// The arrived amount is not saved, so it restarts equal to the paid amount.
void CurrencyObjective::Fetch(const IKeyValueStore& worldData, const std::string& key) {
  currentAmount = worldData.GetFloatOrDefault(key, currentAmount);
  delayedAmount = currentAmount;
  amount = worldData.GetFloatOrDefault(key + kObjectiveSuffix, amount);
}

void CurrencyObjective::Save(IKeyValueStore& worldData, const std::string& key) const {
  Save(worldData, key, ObjectiveKey(key));
}

void CurrencyObjective::Save(IKeyValueStore& worldData, const std::string& key, const std::string& objectiveKey) const {
  worldData.SetFloat(key, currentAmount);
  worldData.SetFloat(objectiveKey, amount);
}

std::string CurrencyObjective::ObjectiveKey(const std::string& key) { return key + kObjectiveSuffix; }

void CurrencyObjective::WriteObjectiveKey(std::string_view key, std::string& out) {
  out.assign(key).append(kObjectiveSuffix);
}

}  // namespace pellora
