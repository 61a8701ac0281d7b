// One currency that a zone asks for: its target, what has been taken from the player, and what has
// visibly arrived at the zone. The paid amount and the target are saved under a key of the world store.
#pragma once

#include <string>
#include <string_view>

#include "game/save/IKeyValueStore.h"

namespace pellora {

class CurrencySOImpl;

class CurrencyObjective {
 public:
  bool IsReached() const { return amount <= currentAmount; }
  bool IsReachDelayed() const { return delayedAmount >= amount; }
  // Whether the player holds what is still missing.
  bool HasEnough() const;
  void ForceFull() { currentAmount = delayedAmount = amount; }
  std::string GetIconFormat() const;

  // Paid amount from `key`, target from key + "_Objective"; absent keys keep the current values.
  void Fetch(const IKeyValueStore& worldData, const std::string& key);
  // Marks both for writing; the file is written by the next save.
  void Save(IKeyValueStore& worldData, const std::string& key) const;
  // The same with the target's key (key + "_Objective") already built, for callers that save often.
  void Save(IKeyValueStore& worldData, const std::string& key, const std::string& objectiveKey) const;
  static std::string ObjectiveKey(const std::string& key);
  // The same key written into `out` (its room reused), for saves that come with every portion.
  static void WriteObjectiveKey(std::string_view key, std::string& out);

  // Authored.
  CurrencySOImpl* currency = nullptr;
  float amount = 0;
  // Run time.
  float currentAmount = 0;
  float delayedAmount = 0;
};

}  // namespace pellora
