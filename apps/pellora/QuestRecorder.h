// Counts and traces the world's quests in a run: every goal completion ("goalComplete", with whether it
// was restored), every reaction ("goalReaction"), rewards granted ("goalReward"), and which worlds were
// finished. Part of the play recorder, which writes its trace lines.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace pellora {
class MapManager;
}

namespace pellora::app {

class QuestRecorder {
 public:
  using Writer = std::function<void(const std::string& kind, std::string fields)>;

  // `tracing`, when given, says whether lines are wanted at all: none are built while it is false.
  explicit QuestRecorder(Writer writer, std::function<bool()> tracing = {});
  ~QuestRecorder();
  QuestRecorder(const QuestRecorder&) = delete;
  QuestRecorder& operator=(const QuestRecorder&) = delete;

  // The map manager whose current world the completions belong to.
  // What completed before the first call (during the first load) is put down to the world then current.
  void Follow(MapManager& mapManager);

  // Goal completions in play (a goal that completes again counts again); restored ones are not counted.
  int goalsCompleted() const { return goalsCompleted_; }
  // The quests done by world id, in play or restored: the names of their objects without "Quest_".
  const std::map<int, std::set<std::string>>& questsCompleted() const { return questsCompleted_; }
  // The worlds whose end goal was reached (or restored as reached) during the run, in that order.
  const std::vector<int>& worldsFinished() const { return worldsFinished_; }

 private:
  int CurrentWorld() const;
  bool Tracing() const { return !tracing_ || tracing_(); }

  Writer write_;
  std::function<bool()> tracing_;
  MapManager* mapManager_ = nullptr;
  engine::EventToken goalToken_{};
  engine::EventToken reactionToken_{};
  engine::EventToken rewardToken_{};
  engine::EventToken pathToken_{};
  int goalsCompleted_ = 0;
  std::map<int, std::set<std::string>> questsCompleted_;
  std::vector<int> worldsFinished_;
};

}  // namespace pellora::app
