// The quests of the first world as the bot meets them, through the game program: from a meadow whose
// tiles are all open (the test hook) and whose workshop has made its first tool, the bot fells the great
// oak with the workshop's tool, fills the well-builders' site, brings the crate to its plinth and climbs
// to the lookout by the slingshot, and the lost walker (set going by the open dunes) reaches home; the
// meadow's own quest then ends the world and shows the way on. A restart restores all of it without
// rewards, analytics or the world-end reaction's writes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "PlayOutput.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

using play_test::ReadTrace;

Json Summary(const play_test::Result& r) { return play_test::SummaryAfterLog(r); }

}  // namespace

TEST(QuestsPlay, TheBotFinishesTheFirstWorldsQuestsAndARestartRestoresThemWithoutRewards) {
  testing_support::TempDir dir(false);
  const std::string data = " --data-dir " + dir.Path() + "/data";
  ASSERT_EQ(play_test::RunGame("--headless --quiet --unlock-tiles 64 --seconds 2" + data).exitCode, 0);
  // The workshop's first tool already made, so that the run goes to the quests.
  dir.Write("data/tool.json", R"({"PendingLevel":1,"CurrentLevel":1})");

  const std::string trace = dir.Path() + "/trace.jsonl";
  const play_test::Result run =
      play_test::RunGame("--headless --quiet --autoplay --seed 1 --seconds 240 --json --trace " + trace + data);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const Json summary = Summary(run);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_TRUE(summary["worldFinished"].get<bool>()) << summary.dump();
  EXPECT_EQ(summary["questsCompleted"]["0"],
            Json::array({"Crate", "GreatOak", "Lookout", "Meadow", "Walker", "Well"})) << summary.dump();
  EXPECT_GE(summary["slingshotShots"].get<int>(), 1) << "the lookout is reached by the slingshot";

  std::set<std::string> kinds;
  int rewards = 0, endWorld = 0;
  for (const Json& line : ReadTrace(trace)) {
    if (line["kind"] == "goalComplete" && !line["isInitializing"].get<bool>()) kinds.insert(line["goal"].get<std::string>());
    if (line["kind"] == "goalReward") ++rewards;
    if (line["kind"] == "goalReaction" && line["reaction"] == "GoalReactionEndWorld") ++endWorld;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"CompositeGoal", "InteractableAreaGoal", "PickableObjectGoal",
                                          "ResourceDestroyedGoal", "ResourceGoal"}));
  // Once the meadow is finished the bot goes on to the next world, where it may start on its quests.
  EXPECT_GE(rewards, 5) << "one reward per quest";
  EXPECT_EQ(endWorld, 1);
  EXPECT_GE(summary["goalsCompleted"].get<int>(), 9) << "four goals, their four quests and the meadow's";
  EXPECT_EQ(summary["worldsVisited"], Json::array({0, 1})) << "the world selector showed the way on";

  // Back in the meadow after a restart: every quest completes again while restoring, nothing is paid.
  const std::string again = dir.Path() + "/again.jsonl";
  const play_test::Result restart =
      play_test::RunGame("--headless --quiet --world 0 --seconds 3 --json --trace " + again + data);
  ASSERT_EQ(restart.exitCode, 0) << restart.out;
  const Json restored = Summary(restart);
  EXPECT_TRUE(restored["worldFinished"].get<bool>()) << restored.dump();
  EXPECT_EQ(restored["goalsCompleted"], 0);
  EXPECT_EQ(restored["questsCompleted"]["0"].size(), 6u);
  for (const Json& line : ReadTrace(again)) {
    if (line["kind"] == "goalComplete" || line["kind"] == "goalReaction") {
      EXPECT_TRUE(line["isInitializing"].get<bool>()) << line;
    }
    EXPECT_NE(line["kind"], "goalReward") << line;
    if (line["kind"] == "analytics") {
      EXPECT_NE(line["event_type"], "goal_complete") << line;
    }
  }
}
