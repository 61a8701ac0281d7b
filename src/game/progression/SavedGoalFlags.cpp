/*
 * After a map load, rebuilds the keys under which the map's goals keep their flags and compares
 * them with the keys in the save. Keys that end like a goal flag but match no goal are logged and
 * returned. The store is only read.
 */
#include "game/progression/SavedGoalFlags.h"

#include <memory>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/progression/InteractableAreaGoal.h"
#include "game/progression/ResourceDestroyedGoal.h"
#include "game/progression/ResourceHitGoal.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/world/GameDataManager.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {

template <class G>
void CollectKeys(Map& map, std::set<std::string>& keys) {
  std::vector<G*> goals;
  // The true takes in goals on hidden objects too; without it their valid flags would be reported
  // as unread.
  map.gameObject().GetComponentsInChildren(goals, true);
  for (const G* goal : goals) {
    if (const Tile* tile = goal->ParentTile()) keys.insert(GameDataManager::GetZoneTag(*tile, 0) + G::KeySuffix);
  }
}

// The size test must come first, or the subtraction would wrap for a short text. "a3_ResourceHit"
// has 14 characters and the suffix 12, so the comparison starts at position 2.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

SavedGoalFlags::SavedGoalFlags(MapManager& mapManager_, GameDataManager& gameDataManager_)
    : mapManager(mapManager_), gameDataManager(gameDataManager_) {
  loadedToken = mapManager.OnMapLoaded.Add([this] {
    Map* map = mapManager.CurrentMap();
    const KeyValueJsonStore* store = gameDataManager.GetWorldData();
    if (map != nullptr && store != nullptr) ReportUnread(*map, *store);
  });
}

// The handler holds a bare this, so it must be gone before the object is.
SavedGoalFlags::~SavedGoalFlags() { mapManager.OnMapLoaded.Remove(loadedToken); }

std::vector<std::string> SavedGoalFlags::ReportUnread(Map& map, const KeyValueJsonStore& store) {
  std::set<std::string> read;
  CollectKeys<InteractableAreaGoal>(map, read);
  CollectKeys<ResourceHitGoal>(map, read);
  CollectKeys<ResourceDestroyedGoal>(map, read);
  // Keep this list in step with the CollectKeys calls above: a suffix listed here without its call
  // would report every flag of that type.
  const std::string suffixes[] = {InteractableAreaGoal::KeySuffix, ResourceHitGoal::KeySuffix,
                                  ResourceDestroyedGoal::KeySuffix};
  std::vector<std::string> unread;
  for (const std::string& key : store.Keys()) {
    bool isGoalFlag = false;
    for (const std::string& suffix : suffixes) isGoalFlag = isGoalFlag || EndsWith(key, suffix);
    if (!isGoalFlag || read.count(key) > 0) continue;
    engine::Log::Warning("[SavedGoalFlags] The saved goal state " + key + " of " + store.Filename() +
                         " belongs to no goal of this world; it is ignored");
    unread.push_back(key);
  }
  return unread;
}

void InstallProgression(engine::di::Container& container) {
  container.BindOwned<SavedGoalFlags>(
      std::make_unique<SavedGoalFlags>(container.Resolve<MapManager>(), container.Resolve<GameDataManager>()));
}

}  // namespace pellora
