// World 0's train as a player meets it, through the game program: the bot opens the circuit's tiles, the
// train loads at the reservoir and pays stone at the station, the bot buys an upgrade in the station
// popup, and a restart brings the circuit back complete, with its upgrade, and without a second
// "unlock_station".
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "PlayOutput.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
using play_test::Result;
using play_test::RunGame;

Json Summary(const Result& r) {
  Json summary = Json::parse(r.out, nullptr, false);
  return summary.is_object() ? summary : Json();
}

using play_test::ReadTrace;

int Count(const std::vector<Json>& lines, const std::string& kind) {
  int n = 0;
  for (const Json& line : lines) n += line["kind"] == kind ? 1 : 0;
  return n;
}

}  // namespace

TEST(Trains, TheBotCompletesTheMeadowCircuitTheTrainEarnsAndAnUpgradeIsBought) {
  testing_support::TempDir dir(false);
  const std::string trace = dir.Path() + "/trace.jsonl";
  Result r = RunGame("--headless --autoplay --seed 1 --seconds 500 --json --data-dir " + dir.Path() + " --trace " + trace);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json summary = Summary(r);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_EQ(summary["trainsRunning"], 1) << r.out;
  EXPECT_GT(summary["trainEarnings"].get<double>(), 0.0) << r.out;
  EXPECT_GE(summary["trainUpgradesBought"].get<int>(), 1) << r.out;

  const std::vector<Json> lines = ReadTrace(trace);
  EXPECT_GE(Count(lines, "wagonsFilled"), 1);
  EXPECT_GE(Count(lines, "stationPayout"), 1);
  EXPECT_GE(Count(lines, "upgradeBought"), 1);
  // What the stations paid arrived as currency earned by the train, and it adds up to the summary (the
  // run may end in the middle of a stop, whose particles have landed but not its last one).
  double earnedByTrain = 0;
  double paid = 0;
  int stationEvents = 0;
  for (const Json& line : lines) {
    if (line["kind"] == "currency" && line["earnType"] == "TRAIN") earnedByTrain += line["delta"].get<double>();
    if (line["kind"] == "stationPayout") paid += line["amount"].get<double>();
    if (line["kind"] == "analytics" && (line["event_type"] == "unlock_station" || line["event_type"] == "upgrade_station"))
      ++stationEvents;
  }
  EXPECT_NEAR(paid, summary["trainEarnings"].get<double>(), 1.0);
  EXPECT_GE(earnedByTrain, paid - 0.5);
  EXPECT_LE(earnedByTrain - paid, 30.0);
  EXPECT_GE(stationEvents, 2);  // the circuits' start tiles opened in play, and the upgrade

  // A restart: the circuit is rebuilt complete from the open tiles, its train runs with the level bought,
  // and opening it is not reported again.
  const std::string again = dir.Path() + "/again.jsonl";
  Result second = RunGame("--headless --seconds 20 --json --data-dir " + dir.Path() + " --trace " + again);
  ASSERT_EQ(second.exitCode, 0) << second.out;
  const Json restored = Summary(second);
  ASSERT_TRUE(restored.is_object()) << second.out;
  EXPECT_EQ(restored["trainsRunning"], 1) << second.out;
  EXPECT_EQ(restored["trainUpgrades"], summary["trainUpgrades"]) << second.out;
  for (const Json& line : ReadTrace(again)) {
    EXPECT_FALSE(line["kind"] == "analytics" && line["event_type"] == "unlock_station") << line.dump();
  }
}
