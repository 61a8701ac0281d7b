// The bridge quest of the first world as the bot meets it, through the game program: it pays the event zone
// at the meadow's tip, the bridge appears, the islets open one after the other a moment later and the
// beacon rises on the far one; a restart shows all of it at once, restored, without replaying it or
// sending the milestones again.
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

using play_test::ReadTrace;

// What one run's trace shows of the bridge quest. A time of -1 means that no such line was seen,
// and the checks rely on it being below any real trace time.
struct Seen {
  double bridgePaid = -1;
  double bridgeScenario = -1;
  bool bridgeRestored = false;
  bool beaconLive = false;
  bool beaconRestored = false;
  std::vector<std::pair<std::string, bool>> islets;  // tile, isInitializing
  double firstIsletAt = -1;
  int firstTileEvents = 0;
};

// Goes through the trace once. A repeated payment or live bridge scenario overwrites the earlier
// time, so it is the summary's counters in the test that catch a second one.
Seen Read(const std::string& trace) {
  Seen seen;
  for (const Json& line : ReadTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind == "eventZonePaid" && line["tag"] == "bridge") seen.bridgePaid = line["t"];
    if (kind == "scenario" && line["scenario"] == "Story_bridge") {
      if (line["isInitializing"] == true) {
        // A restored scenario sets only the flag and leaves bridgeScenario at -1, which is how the
        // restart check tells restoring from replaying.
        seen.bridgeRestored = true;
      } else {
        seen.bridgeScenario = line["t"];
      }
    }
    // The conditional picks one of the two flags as the target of the assignment; the other keeps
    // its value.
    if (kind == "scenario" && line["scenario"] == "Reveal_Beacon")
      (line["isInitializing"] == true ? seen.beaconRestored : seen.beaconLive) = true;
    if (kind == "tileActivated" && (line["tile"] == "Tile_-10_0" || line["tile"] == "Tile_-12_0")) {
      // Kept in trace order with duplicates, so an islet opened twice or out of turn breaks the
      // comparison in the test.
      seen.islets.emplace_back(line["tile"], line["isInitializing"]);
      if (seen.firstIsletAt < 0) seen.firstIsletAt = line["t"];
    }
    if (kind == "analytics" && line["event_type"] == "unlock_first_tile") ++seen.firstTileEvents;
  }
  return seen;
}

}  // namespace

TEST(ScenariosPlay, TheBotRebuildsTheBridgeAndARestartShowsItWithoutReplayingIt) {
  testing_support::TempDir dir(false);
  const std::string trace = dir.Path() + "/trace.jsonl";
  // Both runs share this data folder, since the second restores what the first saved; each writes
  // its own trace.
  play_test::Result r = play_test::RunGame("--headless --autoplay --seed 1 --seconds 250 --json --data-dir " +
                                           dir.Path() + " --trace " + trace);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json summary = Json::parse(r.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << r.out;
  EXPECT_EQ(summary["eventZonesPaid"], 1);
  EXPECT_EQ(summary["scenariosPlayed"], 2) << "the bridge's and the beacon's";

  const Seen live = Read(trace);
  ASSERT_GT(live.bridgePaid, 0) << "the bot pays the bridge";
  // Exact equality: the payment and the scenario must carry the same trace time.
  EXPECT_EQ(live.bridgeScenario, live.bridgePaid);
  EXPECT_FALSE(live.bridgeRestored);
  ASSERT_EQ(live.islets,
            (std::vector<std::pair<std::string, bool>>{{"Tile_-10_0", false}, {"Tile_-12_0", false}}));
  // Paid at 100.0, a first islet at 100.8 passes and one at 100.79 fails; the 1e-3 only absorbs
  // rounding.
  EXPECT_GE(live.firstIsletAt - live.bridgePaid, 0.8 - 1e-3) << "the islets open once the bridge stands";
  EXPECT_TRUE(live.beaconLive);
  EXPECT_EQ(live.firstTileEvents, 1);

  const std::string again = dir.Path() + "/again.jsonl";
  // Without --autoplay no bot is there to pay, so whatever shows up comes from the save.
  r = play_test::RunGame("--headless --seconds 2 --json --data-dir " + dir.Path() + " --trace " + again);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json restarted = Json::parse(r.out, nullptr, false);
  ASSERT_TRUE(restarted.is_object()) << r.out;
  EXPECT_EQ(restarted["scenariosPlayed"], 0);
  EXPECT_EQ(restarted["eventZonesPaid"], 0);
  const Seen restored = Read(again);
  EXPECT_TRUE(restored.bridgeRestored);
  EXPECT_LT(restored.bridgeScenario, 0) << "not replayed";
  EXPECT_TRUE(restored.beaconRestored);
  EXPECT_FALSE(restored.beaconLive);
  // This loop also passes on an empty list, hence the size check after it.
  for (const auto& [tile, isInitializing] : restored.islets) EXPECT_TRUE(isInitializing) << tile;
  EXPECT_EQ(restored.islets.size(), 2u);
  EXPECT_EQ(restored.firstTileEvents, 0) << "restored tiles never send the milestones";
}
