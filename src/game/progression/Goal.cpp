/*
 * Provides the shared services of every goal: identity, position tag, completion and saved tile
 * flags. Awake finds the tile before handing over to the kind's OnAwake, so a kind can rely on
 * that lookup when it subscribes or reads flags. Complete is the common exit through which
 * analytics, the global watchers and the goal's own listeners are reached, in that order.
 */
#include "game/progression/Goal.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameEventManager.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {
// Counts constructed goals, so ids start at 1 and depend on construction order. They identify a
// goal within one run and don't suit saved data.
std::int32_t lastGoalId = 0;
}  // namespace

Goal::Goal() : goalId(++lastGoalId) {}

void Goal::Inject(const engine::di::Container& container) {
  mapManager = &container.Resolve<MapManager>();
  gameEventManager = &container.Resolve<IGameEventManager>();
  gameDataManager = &container.Resolve<GameDataManager>();
}

void Goal::Awake() {
  tile = gameObject().GetComponentInParent<Tile>();
  OnAwake();
}

std::string Goal::GetPositionTag() const {
  if (const Tile* t = tile.Get()) return t->GetPosTag();
  const Map* map = mapManager != nullptr ? mapManager->CurrentMap() : nullptr;
  // With neither a tile nor a map the tag falls back to "0_0".
  const glm::ivec2 cell = map != nullptr ? map->GetHexagonalPosition(transform().position()) : glm::ivec2(0);
  return fmt::format("{:d}_{:d}", cell.x, cell.y);
}

void Goal::Complete(bool isInitializing) { Complete(*this, isInitializing); }

void Goal::Complete(IGoal& reported, bool isInitializing) {
  if (!isInitializing && gameEventManager != nullptr) {
    gameEventManager->TrackEvent("goal_complete",
                                 {{"position_tag", GetPositionTag()}, {"goal_type", std::string(GoalType())}});
  }
  // Watchers of every goal hear of it before its reactions act, so that a trace reads in order.
  OnAnyGoalComplete.Invoke(*this, isInitializing);
  // Watchers above receive this goal, while its own listeners receive the reported one, which may
  // differ.
  onGoalComplete.Invoke(reported, isInitializing);
}

KeyValueJsonStore* Goal::WorldStore() const {
  return gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
}

bool Goal::ReadTileFlag(const std::string& suffix) const {
  const Tile* t = tile.Get();
  const KeyValueJsonStore* store = WorldStore();
  if (t == nullptr || store == nullptr) return false;
  // A flag that was never saved reads as false, the same answer as without a tile or an open
  // world.
  return store->GetBoolOrDefault(GameDataManager::GetZoneTag(*t, 0) + suffix, false);
}

// Flags can only be raised here, never cleared. The flush follows each write.
void Goal::SaveTileFlag(const std::string& suffix) const {
  const Tile* t = tile.Get();
  KeyValueJsonStore* store = WorldStore();
  if (t == nullptr || store == nullptr) return;
  store->SetBool(GameDataManager::GetZoneTag(*t, 0) + suffix, true);
  store->Flush();
}

}  // namespace pellora
