// The last world's story as the bot meets it, through the game program: from a lagoon whose tiles are all
// open (the test hook, which also sets the angler home) and whose workshop has made the best tool, the
// bot brings the crate to its plinth, climbs to the lighthouse, the temple (by the zipline) and the crag
// (by the slingshot), fells the giant bamboo and fills the stilt village's store; the lagoon's own quest
// then finishes the world, the last one, with its congratulations. A restart restores every quest
// without a reward or the burst.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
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

const Json kLagoonQuests =
    Json::array({"Angler", "Crag", "Crate", "GiantBamboo", "Lagoon", "Lighthouse", "Stilts", "Temple"});

}  // namespace

TEST(LagoonQuestsPlay, TheBotFinishesTheLastWorldsStoryWithItsCongratulationsAndARestartRestoresIt) {
  testing_support::TempDir dir(false);
  const std::string data = " --data-dir " + dir.Path() + "/data";
  ASSERT_EQ(play_test::RunGame("--headless --quiet --world 2 --unlock-tiles 39 --seconds 2" + data).exitCode, 0);
  // The workshop's best tool already made: the giant bamboo waits for it.
  dir.Write("data/tool.json", R"({"PendingLevel":3,"CurrentLevel":3})");

  const std::string trace = dir.Path() + "/trace.jsonl";
  const play_test::Result run =
      play_test::RunGame("--headless --quiet --autoplay --seed 1 --world 2 --seconds 300 --json --trace " + trace + data);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const Json summary = Summary(run);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_TRUE(summary["worldFinished"].get<bool>()) << summary.dump();
  EXPECT_EQ(summary["questsCompleted"]["2"], kLagoonQuests) << summary.dump();
  EXPECT_GE(summary["slingshotShots"].get<int>(), 1) << "the crag is reached by the slingshot";
  EXPECT_GE(summary["ziplineRides"].get<int>(), 1) << "the temple is reached by the zipline";

  std::set<std::string> kinds;
  std::vector<std::string> words;
  double finishedAt = -1;
  int rewards = 0;
  for (const Json& line : ReadTrace(trace)) {
    if (line["kind"] == "goalComplete" && !line["isInitializing"].get<bool>()) kinds.insert(line["goal"].get<std::string>());
    if (line["kind"] == "goalReward") ++rewards;
    if (line["kind"] == "goalReaction" && line["reaction"] == "GoalReactionEndWorld") finishedAt = line["t"].get<double>();
    if (line["kind"] == "congratulations") words.push_back(line["word"].get<std::string>());
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"CompositeGoal", "InteractableAreaGoal", "PickableObjectGoal",
                                          "ResourceDestroyedGoal", "ResourceGoal"}));
  EXPECT_GE(rewards, 7) << "a reward per quest done in this run (the angler came home while the tiles opened)";
  EXPECT_GT(finishedAt, 0.0);
  EXPECT_EQ(words, std::vector<std::string>{"World finished!"}) << "the last world's end is celebrated once";

  // After a restart: every quest completes again while restoring, nothing is paid or celebrated.
  const std::string again = dir.Path() + "/again.jsonl";
  const play_test::Result restart =
      play_test::RunGame("--headless --quiet --world 2 --seconds 3 --json --trace " + again + data);
  ASSERT_EQ(restart.exitCode, 0) << restart.out;
  const Json restored = Summary(restart);
  EXPECT_TRUE(restored["worldFinished"].get<bool>()) << restored.dump();
  EXPECT_EQ(restored["goalsCompleted"], 0);
  EXPECT_EQ(restored["questsCompleted"]["2"], kLagoonQuests);
  EXPECT_EQ(restored["congratulationsShown"], 0);
  for (const Json& line : ReadTrace(again)) {
    if (line["kind"] == "goalComplete" || line["kind"] == "goalReaction") {
      EXPECT_TRUE(line["isInitializing"].get<bool>()) << line;
    }
    EXPECT_NE(line["kind"], "goalReward") << line;
    EXPECT_NE(line["kind"], "congratulations") << line;
  }
}
