/*
 * Keeps two lists of quest goals, resources to fell and areas to enter, and picks the nearest one
 * the bot can act on right now. Rebuild refills both lists from the map's children, and Choose
 * scans them with one shared best distance, so both sorts compete on equal terms. Nothing is
 * remembered between calls to Choose: progress, activity and reach are read afresh from the goals
 * and the bot.
 */
#include "AutoQuests.h"

#include <limits>

#include <glm/glm.hpp>

#include "AutoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/progression/InteractableAreaGoal.h"
#include "game/progression/ResourceDestroyedGoal.h"
#include "game/resources/Resource.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/Map.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

void AutoQuests::Rebuild(Map& map) {
  fells.clear();
  visits.clear();
  std::vector<ResourceDestroyedGoal*> felled;
  map.gameObject().GetComponentsInChildren(felled, true);
  for (ResourceDestroyedGoal* goal : felled) fells.emplace_back(goal);
  std::vector<InteractableAreaGoal*> areas;
  map.gameObject().GetComponentsInChildren(areas, true);
  for (InteractableAreaGoal* goal : areas) visits.emplace_back(goal);
}

bool AutoQuests::Choose(AutoPlayer& bot, const glm::vec3& from, Target& target) const {
  Player* player = Player::Instance();
  ToolHolder* toolHolder = player != nullptr ? player->GetToolHolder() : nullptr;
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (const engine::Ref<ResourceDestroyedGoal>& ref : fells) {
    const ResourceDestroyedGoal* goal = ref.Get();
    Resource* resource = goal != nullptr ? goal->Target() : nullptr;
    // Without a tool holder no resource qualifies, but the areas below can still be chosen.
    if (resource == nullptr || goal->HasResourceBeenDestroyed() || resource->IsEmpty() ||
        !resource->gameObject().activeInHierarchy() || toolHolder == nullptr || !resource->CanBeHit(*toolHolder))
      continue;
    Tile* tile = goal->ParentTile();
    if (tile == nullptr || !tile->IsUnlocked() || !bot.IsReachable(tile)) continue;
    const float distance = Flat(resource->transform().position(), from);
    // The strict comparison keeps the earlier goal on a tie, and target stays as the caller passed
    // it until a goal wins.
    if (distance < best) {
      best = distance;
      target = Target{resource, tile, resource->transform().position()};
      found = true;
    }
  }
  for (const engine::Ref<InteractableAreaGoal>& ref : visits) {
    const InteractableAreaGoal* goal = ref.Get();
    const InteractableArea* area = goal != nullptr ? goal->Area() : nullptr;
    if (area == nullptr || goal->HasBeenCompleted() || !area->IsActive()) continue;
    Tile* tile = goal->ParentTile();
    if (tile == nullptr || !tile->IsUnlocked() || !bot.IsReachable(tile)) continue;
    const float distance = Flat(area->transform().position(), from);
    if (distance < best) {
      best = distance;
      // The null resource tells the caller that there is nothing to hit and that reaching the
      // point is the whole task.
      target = Target{nullptr, tile, area->transform().position()};
      found = true;
    }
  }
  return found;
}

}  // namespace pellora::app
