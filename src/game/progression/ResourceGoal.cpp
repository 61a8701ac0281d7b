/*
 * Completes the goal each time its delivery zone raises OnZoneUnlocked, passing on whether the
 * unlock was a restore.
 */
#include "game/progression/ResourceGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/ResourceGoalZone.h"

namespace pellora {

void ResourceGoal::OnAwake() {
  if (resourceGoalZone == nullptr) {
    engine::Log::Error("[ResourceGoal] " + gameObject().name() + " has no delivery zone; it never completes");
    return;
  }
  zone = resourceGoalZone;
  // The zone's handler holds the goal by Ref, so an unlock after the goal's destruction does
  // nothing.
  engine::Ref<ResourceGoal> self(this);
  token = resourceGoalZone->OnZoneUnlocked.Add([self](bool isInitializing) {
    if (ResourceGoal* goal = self.Get()) goal->Complete(isInitializing);
  });
}

void ResourceGoal::OnDestroy() {
  if (ResourceGoalZone* z = zone.Get()) z->OnZoneUnlocked.Remove(token);
}

}  // namespace pellora
