// Grants resources when its goal completes in play: after a delay, each reward's icons fly (at least 20
// of them) and the whole amount is credited when its flight ends. Nothing is granted while restoring: a
// reward is earned once, in play. A second completion in play grants again.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/progression/GoalReaction.h"
#include "game/save/CurrencyAmount.h"

namespace engine {
class Transform;
}

namespace pellora {

class CurrencyManager;
class ResourceAnimation;

class GoalReactionResources : public GoalReaction, public engine::di::Injectable {
 public:
  static constexpr int MinParticles = 20;
  static constexpr float FlightSeconds = 1.5f;

  // Authored.
  std::vector<CurrencyAmount> m_CurrenciesRewards;
  ResourceAnimation* m_ResourceAnimation = nullptr;
  engine::Transform* m_StartTransform = nullptr;  // not read
  float m_DelayBeforeGoal = 0;

  void Inject(const engine::di::Container& container) override;
  void OnGoalComplete(IGoal& goal, bool isInitializing) override;
  const char* ReactionType() const override { return "GoalReactionResources"; }

  const std::vector<CurrencyAmount>& CurrencyRewards() const { return m_CurrenciesRewards; }
  // Raised when the rewards start to fly (false: in play).
  engine::Event<bool> OnEndGoalComplete;
  // Every reward credited by a reaction (the traces of the headless runner).
  static inline engine::Event<GoalReactionResources&, const CurrencyAmount&> OnAnyRewardGranted;

 private:
  static engine::Sequence Grant(GoalReactionResources* self);
  void GrantReward(const CurrencyAmount& reward);

  CurrencyManager* currencyManager = nullptr;
};

}  // namespace pellora
