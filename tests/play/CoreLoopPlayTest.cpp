// The core loop as a player meets it, through the game program: the bot walking, harvesting and paying
// on a fresh data folder, quitting in the middle of a payment, restarting, and the traces of the runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(CoreLoop, TheBotOpensAFirstTileWithinTwoMinutesOnAFreshFolder) {
  testing_support::TempDir dir(false);
  const std::string trace = dir.Path() + "/trace.jsonl";
  Result r = RunGame("--headless --autoplay --seed 7 --seconds 120 --json --data-dir " + dir.Path() + " --trace " + trace);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json summary = Summary(r);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_GE(summary["zonesCompleted"].get<int>(), 1);
  EXPECT_GT(summary["hits"].get<int>(), 0);
  EXPECT_LE(summary["toolLevel"].get<int>(), 1) << "at most the workshop's first upgrade";
  EXPECT_LT(summary["stuckSeconds"].get<double>(), 30.0);

  // The trace tells the same story: live tile openings after hits and paid zones.
  const std::vector<Json> lines = ReadTrace(trace);
  int liveTiles = 0;
  int hits = 0;
  int completions = 0;
  bool sawResourceGain = false;
  bool sawUnlockEvent = false;
  for (const Json& line : lines) {
    const std::string kind = line["kind"];
    if (kind == "tileActivated" && !line["isInitializing"].get<bool>()) ++liveTiles;
    if (kind == "hit") ++hits;
    if (kind == "zoneCompleted") ++completions;
    if (kind == "currency" && line["earnType"] == "RESOURCES" && line["delta"].get<double>() > 0) sawResourceGain = true;
    if (kind == "analytics" && line["event_type"] == "unlock_tile") sawUnlockEvent = true;
  }
  EXPECT_GE(liveTiles, 1);
  EXPECT_EQ(hits, summary["hits"].get<int>());
  EXPECT_EQ(completions, summary["zonesCompleted"].get<int>());
  EXPECT_TRUE(sawResourceGain);
  EXPECT_TRUE(sawUnlockEvent);
}

// The promise of the first world: a new player opens half of it in a quarter of an hour.
TEST(CoreLoop, TheBotOpensHalfOfTheFirstWorldInFifteenMinutes) {
  testing_support::TempDir dir(false);
  Result r = RunGame("--headless --autoplay --seconds 900 --json --data-dir " + dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json summary = Summary(r);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_EQ(summary["world"], 0);
  EXPECT_GE(2 * summary["tilesUnlocked"].get<int>(), summary["tilesTotal"].get<int>()) << r.out;
  EXPECT_LT(summary["stuckSeconds"].get<double>(), 60.0) << r.out;
  EXPECT_EQ(summary["toolLevel"], 1) << "the workshop's first tool, which fells the large trees";
}

// --world loads another world after the launch: the new map replaces the first one (and may take its
// memory), and what happens on it is still recorded.
TEST(CoreLoop, AfterAWorldChangeTheTraceStillRecordsHits) {
  testing_support::TempDir dir(false);
  const std::string trace = dir.Path() + "/trace.jsonl";
  Result r = RunGame("--headless --autoplay --world 1 --seconds 60 --json --data-dir " + dir.Path() + " --trace " +
                     trace);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json summary = Summary(r);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_EQ(summary["world"], 1);
  int hits = 0;
  for (const Json& line : ReadTrace(trace)) {
    if (line["kind"] == "hit") ++hits;
  }
  EXPECT_GT(hits, 0);
  EXPECT_EQ(hits, summary["hits"].get<int>());
}

TEST(CoreLoop, EachSwingHitsAResourceAtMostOnce) {
  testing_support::TempDir dir(false);
  const std::string trace = dir.Path() + "/trace.jsonl";
  Result r = RunGame("--headless --autoplay --seconds 90 --json --data-dir " + dir.Path() + " --trace " + trace);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::map<std::string, double> lastHit;
  double shortest = 1e9;
  int hits = 0;
  for (const Json& line : ReadTrace(trace)) {
    if (line["kind"] != "hit") continue;
    ++hits;
    const std::string who = line["tile"].get<std::string>() + "/" + line["resource"].get<std::string>();
    const double t = line["t"].get<double>();
    if (auto it = lastHit.find(who); it != lastHit.end()) shortest = std::min(shortest, t - it->second);
    lastHit[who] = t;
  }
  ASSERT_GT(hits, 5);
  // The sweep lasts a fraction of the swing and one swing loop takes 0.6 s: two hits of one resource
  // are never closer than a swing.
  EXPECT_GE(shortest, 0.5);
}

TEST(CoreLoop, QuittingInTheMiddleOfAPaymentKeepsThePaidAmounts) {
  testing_support::TempDir dir(false);
  const std::string probeDir = dir.Path() + "/probe";
  const std::string playDir = dir.Path() + "/play";
  // A first run finds when the bot's first zone starts taking (its first portion lands 0.75 s later).
  const std::string trace = dir.Path() + "/probe.jsonl";
  Result probe = RunGame("--headless --autoplay --seconds 120 --json --data-dir " + probeDir + " --trace " + trace);
  ASSERT_EQ(probe.exitCode, 0) << probe.out;
  double firstLanding = -1;
  double target = 0;
  for (const Json& line : ReadTrace(trace)) {
    if (line["kind"] == "zoneProgress") {
      firstLanding = line["t"].get<double>();
      target = line["target"].get<double>();
      break;
    }
  }
  ASSERT_GT(firstLanding, 0) << "the bot never paid a zone";
  ASSERT_GE(target, 4.0);

  // The same run, quit three ticks into the payment: portions taken, none landed, the zone not done.
  const double quitAt = firstLanding - 0.75 + 0.12;
  std::ostringstream seconds;
  seconds << quitAt;
  Result partial = RunGame("--headless --autoplay --seconds " + seconds.str() + " --json --data-dir " + playDir);
  ASSERT_EQ(partial.exitCode, 0) << partial.out;
  const Json before = Summary(partial);
  ASSERT_TRUE(before.is_object()) << partial.out;
  ASSERT_EQ(before["zonesPartlyPaid"].size(), 1u) << before.dump();
  const Json paid = before["zonesPartlyPaid"][0];
  ASSERT_TRUE(paid["paid"].is_object());
  double paidTotal = 0;
  for (const auto& [currency, amount] : paid["paid"].items()) paidTotal += amount.get<double>();
  EXPECT_GT(paidTotal, 0.0);
  EXPECT_LT(paidTotal, target);
  EXPECT_EQ(before["zonesCompleted"], 0);

  // Restarting without playing restores the zone with what was paid, and the currencies without it.
  Result restart = RunGame("--headless --seconds 2 --json --data-dir " + playDir);
  ASSERT_EQ(restart.exitCode, 0) << restart.out;
  const Json after = Summary(restart);
  ASSERT_TRUE(after.is_object()) << restart.out;
  EXPECT_EQ(after["zonesPartlyPaid"], before["zonesPartlyPaid"]);
  EXPECT_EQ(after["currencies"], before["currencies"]);
  EXPECT_EQ(after["tilesUnlocked"], before["tilesUnlocked"]);
}

TEST(CoreLoop, ARestartRestoresOpenedTilesAndZonesWithoutFeedbackOrAnalytics) {
  testing_support::TempDir dir(false);
  Result play = RunGame("--headless --autoplay --seconds 150 --json --data-dir " + dir.Path());
  ASSERT_EQ(play.exitCode, 0) << play.out;
  const Json played = Summary(play);
  ASSERT_TRUE(played.is_object()) << play.out;
  ASSERT_GE(played["zonesCompleted"].get<int>(), 2);

  const std::string trace = dir.Path() + "/restart.jsonl";
  Result restart = RunGame("--headless --seconds 3 --json --data-dir " + dir.Path() + " --trace " + trace);
  ASSERT_EQ(restart.exitCode, 0) << restart.out;
  const Json restored = Summary(restart);
  EXPECT_EQ(restored["tilesUnlocked"], played["tilesUnlocked"]);
  // The sawmill's pending planks keep coming after the restart; every other amount is as it was.
  for (const auto& [name, value] : played["currencies"].items()) {
    if (name == "Plank") {
      EXPECT_GE(restored["currencies"][name].get<double>(), value.get<double>());
    } else {
      EXPECT_EQ(restored["currencies"][name], value) << name;
    }
  }
  EXPECT_EQ(restored["zonesCompleted"], 0);
  int activations = 0;
  for (const Json& line : ReadTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind == "tileActivated") {
      ++activations;
      EXPECT_TRUE(line["isInitializing"].get<bool>()) << line.dump();
    }
    if (kind == "analytics") {
      EXPECT_NE(line["event_type"], "unlock_tile") << line.dump();
      EXPECT_NE(line["event_type"], "discover_biome") << line.dump();
    }
    EXPECT_NE(kind, "zoneCompleted") << line.dump();
    EXPECT_NE(kind, "hit") << line.dump();
  }
  EXPECT_EQ(activations, restored["tilesUnlocked"].get<int>());
}

TEST(CoreLoop, AReplayedJoystickScriptGivesTheSameTrace) {
  testing_support::TempDir dir(false);
  const std::string script = dir.Path() + "/walk.jsonl";
  {
    std::ofstream out(script);
    out << R"({"t": 1.0, "touch": "down"})" << "\n"
        << R"({"t": 1.1, "touch": "move", "x": 1, "y": 0})" << "\n"
        << R"({"t": 3.0, "touch": "move", "x": 0, "y": 1})" << "\n"
        << R"({"t": 5.0, "touch": "move", "x": -1, "y": -1})" << "\n"
        << R"({"t": 7.5, "touch": "up"})" << "\n";
  }
  // The same data: one installation, copied before each replay.
  const std::string installed = dir.Path() + "/installed";
  ASSERT_EQ(RunGame("--headless --seconds 1 --data-dir " + installed).exitCode, 0);
  std::string traces[2];
  Json positions[2];
  for (int run = 0; run < 2; ++run) {
    const std::string data = dir.Path() + "/data" + std::to_string(run);
    std::filesystem::copy(installed, data, std::filesystem::copy_options::recursive);
    const std::string trace = dir.Path() + "/trace" + std::to_string(run) + ".jsonl";
    Result r = RunGame("--headless --seconds 10 --json --input " + script + " --data-dir " + data + " --trace " + trace);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    traces[run] = ReadFile(trace);
    positions[run] = Summary(r)["playerPosition"];
  }
  EXPECT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);
  // The script really steered: the character ends where the walk took it, the same in both replays, and
  // not where it stands without a script.
  EXPECT_EQ(positions[0], positions[1]);
  Result still = RunGame("--headless --seconds 10 --json --data-dir " + dir.Path() + "/still");
  ASSERT_EQ(still.exitCode, 0) << still.out;
  ASSERT_TRUE(Summary(still)["playerPosition"].is_array()) << still.out;
  EXPECT_NE(positions[0], Summary(still)["playerPosition"]);

  // A script that cannot be read is refused with its line.
  const std::string bad = dir.Path() + "/bad.jsonl";
  std::ofstream(bad) << R"({"t": 1, "touch": "down"})" << "\n" << R"({"t": "soon", "touch": "up"})" << "\n";
  Result refused = RunGame("--headless --seconds 1 --input " + bad + " --data-dir " + dir.Path() + "/bad");
  EXPECT_NE(refused.exitCode, 0);
}
