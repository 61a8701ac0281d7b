/*
 * Answers questions about an upgrade table from its rows and the level reached; a missing row
 * comes back as null, which the other methods turn into 0 or false.
 */
#include "game/transport/Upgrade.h"

namespace pellora {

bool UpgradeValues::CanUpgrade() const {
  // A row without prices counts as affordable.
  for (const CurrencyObjective& price : m_Prices) {
    if (!price.HasEnough()) return false;
  }
  return true;
}

float Upgrade::Completion() const {
  // Also keeps the division below from dividing by zero. With 5 rows, level 1 gives 0.25.
  if (Count() < 2) return 1.0f;
  return static_cast<float>(currentLevel) / static_cast<float>(Count() - 1);
}

const UpgradeValues* Upgrade::GetCurrentUpgradeValue() const {
  if (currentLevel < 0 || currentLevel >= Count()) return nullptr;
  return &m_Values[static_cast<std::size_t>(currentLevel)];
}

const UpgradeValues* Upgrade::GetNextUpgradeValue() const {
  const int next = currentLevel + 1;
  if (next < 0 || next >= Count()) return nullptr;
  return &m_Values[static_cast<std::size_t>(next)];
}

int Upgrade::GetDiffNextLevel() const {
  const UpgradeValues* current = GetCurrentUpgradeValue();
  const UpgradeValues* next = GetNextUpgradeValue();
  // A drop from 1.0 to 0.75 gives 25; a rising value comes out negative, so 2 to 3 gives -100.
  if (current == nullptr || next == nullptr) return 0;
  // Truncated towards zero: 1.0 - 0.8 is a little under 0.2 in floating point and shows as 19.
  return static_cast<int>((current->m_Value - next->m_Value) * 100.0f);
}

bool Upgrade::CanUpgrade() const {
  const UpgradeValues* next = GetNextUpgradeValue();
  return next != nullptr && next->CanUpgrade();
}

}  // namespace pellora
