/*
 * Pays out a list of currencies when its goal completes in play. The Grant sequence waits, runs
 * the bound callbacks, then goes through the rewards, and each one reaches GrantReward directly or
 * through a particle flight's callback. Restored completions are dropped, because granting again
 * at load would pay the reward twice.
 */
#include "game/progression/GoalReactionResources.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"

namespace pellora {

void GoalReactionResources::Inject(const engine::di::Container& container) {
  currencyManager = &container.Resolve<CurrencyManager>();
}

void GoalReactionResources::OnGoalComplete(IGoal& /*goal*/, bool isInitializing) {
  if (isInitializing) return;
  StartSequence(Grant(this));
}

engine::Sequence GoalReactionResources::Grant(GoalReactionResources* self) {
  if (self->m_DelayBeforeGoal > 0) co_await engine::Wait(self->m_DelayBeforeGoal);
  self->OnEndGoalComplete.Invoke(false);
  for (std::size_t i = 0; i < self->m_CurrenciesRewards.size(); ++i) {
    // Copied by value, since the callback below captures it and may run after this iteration has
    // ended.
    const CurrencyAmount reward = self->m_CurrenciesRewards[i];
    if (reward.currency == nullptr) {
      engine::Log::Error("[GoalReactionResources] " + self->gameObject().name() + " rewards no currency; skipped");
      continue;
    }
    if (self->m_ResourceAnimation == nullptr) {
      self->GrantReward(reward);
      continue;
    }
    // The flight lives on this object's own component, so the callback may hold the reaction.
    self->m_ResourceAnimation->PopParticles(reward.currency, std::max(reward.amount, MinParticles), FlightSeconds,
                                            static_cast<engine::Transform*>(nullptr),
                                            [self, reward] { self->GrantReward(reward); });
  }
}

void GoalReactionResources::GrantReward(const CurrencyAmount& reward) {
  if (currencyManager == nullptr || reward.currency == nullptr) return;
  currencyManager->GainCurrency(*reward.currency, static_cast<float>(reward.amount), EEARNTYPE::NONE);
  // Raised after the gain, so watchers hear of a reward once it has been passed to the currency
  // manager.
  OnAnyRewardGranted.Invoke(*this, reward);
}

}  // namespace pellora
