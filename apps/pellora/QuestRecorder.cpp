/*
 * Listens to the static goal and reaction events and turns them into running totals and JSON trace
 * lines. The handlers update the totals first and only then ask whether tracing is on, so the
 * counts are the same with or without a trace. A component's quest is found by walking up its
 * parents, and its world by asking the followed map manager. Until Follow is called the world is
 * -1, and Follow then moves what was gathered under -1 to the real world id.
 */
#include "QuestRecorder.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/progression/CompositeGoal.h"
#include "game/progression/Goal.h"
#include "game/progression/GoalReaction.h"
#include "game/progression/GoalReactionResources.h"
#include "game/progression/StartPathTravelGoalReaction.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kQuestPrefix = "Quest_";

// An object under no tile gives an empty name, so the field is written all the same.
std::string TileOf(const engine::Component& component) {
  const Tile* tile = component.gameObject().GetComponentInParent<Tile>();
  return tile != nullptr ? tile->gameObject().name() : std::string();
}

// The quest a goal or reaction belongs to: the nearest object named "Quest_..." above it.
std::string QuestOf(const engine::Component& component) {
  // The walk starts at the component's own object, so a goal placed directly on the quest object
  // finds that quest. With nested quest objects the innermost one wins.
  for (const engine::Transform* t = &component.transform(); t != nullptr; t = t->parent()) {
    const std::string& name = t->gameObject().name();
    // Searching backwards from position 0 can only match at the start of the name: "Quest_Bridge"
    // gives "Bridge", while "OldQuest_Bridge" is passed over.
    if (name.rfind(kQuestPrefix, 0) == 0) return name.substr(std::char_traits<char>::length(kQuestPrefix));
  }
  return {};
}

}  // namespace

// The handlers capture this, which is why the class cannot be copied and why the destructor has to
// remove all four.
QuestRecorder::QuestRecorder(Writer writer, std::function<bool()> tracing)
    : write_(std::move(writer)), tracing_(std::move(tracing)) {
  goalToken_ = Goal::OnAnyGoalComplete.Add([this](Goal& goal, bool isInitializing) {
    if (!isInitializing) ++goalsCompleted_;
    const std::string quest = QuestOf(goal);
    // A quest's own goal is the composite on its object.
    const bool isQuest = dynamic_cast<CompositeGoal*>(&goal) != nullptr && goal.gameObject().name() == kQuestPrefix + quest;
    // Restored quests are entered too, unlike in the count above. The empty check matters for an
    // object named exactly "Quest_", which would pass the name comparison with nothing after the
    // prefix.
    if (isQuest && !quest.empty()) questsCompleted_[CurrentWorld()].insert(quest);
    if (!Tracing()) return;
    write_("goalComplete", Json{{"goal", goal.GoalType()},
                                {"quest", quest},
                                {"tile", TileOf(goal)},
                                {"isInitializing", isInitializing}}
                               .dump());
  });
  reactionToken_ = GoalReaction::OnAnyReaction.Add([this](GoalReaction& reaction, bool isInitializing) {
    if (std::string(reaction.ReactionType()) == "GoalReactionEndWorld") {
      const int world = CurrentWorld();
      // A world is added once, at its first finish, so the list keeps the order of finishing even
      // if the reaction runs again.
      if (std::find(worldsFinished_.begin(), worldsFinished_.end(), world) == worldsFinished_.end())
        worldsFinished_.push_back(world);
    }
    if (!Tracing()) return;
    write_("goalReaction", Json{{"reaction", reaction.ReactionType()},
                                {"quest", QuestOf(reaction)},
                                {"isInitializing", isInitializing}}
                               .dump());
  });
  rewardToken_ = GoalReactionResources::OnAnyRewardGranted.Add([this](GoalReactionResources& reaction,
                                                                      const CurrencyAmount& reward) {
    if (!Tracing()) return;
    // A reward without a currency is written with an empty currency name.
    write_("goalReward", Json{{"quest", QuestOf(reaction)},
                              {"currency", reward.currency != nullptr ? reward.currency->CurrencyName() : std::string()},
                              {"amount", reward.amount}}
                             .dump());
  });
  // This reaction is heard through its own event but written as the same "goalReaction" kind, with
  // its type name spelled out here.
  pathToken_ = StartPathTravelGoalReaction::OnAnyPathStarted.Add([this](StartPathTravelGoalReaction& reaction,
                                                                        bool isInitializing) {
    if (!Tracing()) return;
    write_("goalReaction", Json{{"reaction", "StartPathTravelGoalReaction"},
                                {"quest", QuestOf(reaction)},
                                {"isInitializing", isInitializing}}
                               .dump());
  });
}

QuestRecorder::~QuestRecorder() {
  Goal::OnAnyGoalComplete.Remove(goalToken_);
  GoalReaction::OnAnyReaction.Remove(reactionToken_);
  GoalReactionResources::OnAnyRewardGranted.Remove(rewardToken_);
  StartPathTravelGoalReaction::OnAnyPathStarted.Remove(pathToken_);
}

// The pointer is kept and read at later completions, so the map manager must stay alive while
// events can still arrive.
void QuestRecorder::Follow(MapManager& mapManager) {
  mapManager_ = &mapManager;
  const int world = mapManager.GetCurrentWorldID();
  if (auto early = questsCompleted_.find(-1); early != questsCompleted_.end()) {
    // With world 2 current, quests A and B stored under -1 end up under 2, merged with what is
    // already there. Adding a key to a std::map leaves iterators valid, so early can still be read
    // here; the erase has to come after.
    questsCompleted_[world].insert(early->second.begin(), early->second.end());
    questsCompleted_.erase(-1);
  }
  // Replaced in place, so the order of finishing is kept.
  for (int& finished : worldsFinished_) {
    if (finished == -1) finished = world;
  }
}

int QuestRecorder::CurrentWorld() const { return mapManager_ != nullptr ? mapManager_->GetCurrentWorldID() : -1; }

}  // namespace pellora::app
