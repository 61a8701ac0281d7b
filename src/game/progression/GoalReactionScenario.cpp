/*
 * Passes the completion's flag straight to the scenario and keeps no state; with no scenario set,
 * it logs an error and plays nothing.
 */
#include "game/progression/GoalReactionScenario.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/Scenario.h"

namespace pellora {

void GoalReactionScenario::OnGoalComplete(IGoal& /*goal*/, bool isInitializing) {
  if (m_Scenario == nullptr) {
    engine::Log::Error("[GoalReactionScenario] " + gameObject().name() + " has no scenario to play");
    return;
  }
  m_Scenario->Play(isInitializing);
}

}  // namespace pellora
