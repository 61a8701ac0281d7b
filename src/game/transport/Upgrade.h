// One upgrade table of a train circuit (more wagons, train speed, load speed): a row per level with its
// effect and its price, and the level reached. Row 0 is the starting level; its prices are never charged.
#pragma once

#include <vector>

#include "game/save/CurrencyObjective.h"
#include "game/transport/TransportEnums.h"

namespace pellora {

struct UpgradeValues {
  float m_Value = 1.0f;  // wagons (truncated), speed multiplier or stop-duration multiplier
  std::vector<CurrencyObjective> m_Prices;

  // Whether the player holds every price.
  bool CanUpgrade() const;
};

class Upgrade {
 public:
  EUpgradeCircuit m_UpgradeType = EUpgradeCircuit::WAGONS;
  std::vector<UpgradeValues> m_Values;

  int CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int level) { currentLevel = level; }
  int Count() const { return static_cast<int>(m_Values.size()); }

  // 1 with fewer than two rows, else currentLevel / (count - 1).
  float Completion() const;
  // Row currentLevel (none for an empty table), and the next row (none at the last).
  const UpgradeValues* GetCurrentUpgradeValue() const;
  const UpgradeValues* GetNextUpgradeValue() const;
  bool IsMaxLevel() const { return currentLevel >= Count() - 1; }
  // int((current value - next value) * 100), truncated; 0 at the last row.
  int GetDiffNextLevel() const;
  // A next row exists and the player holds all of its prices.
  bool CanUpgrade() const;

 private:
  int currentLevel = 0;
};

}  // namespace pellora
