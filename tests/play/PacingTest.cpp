// A world's pacing figures, from the moments of a made-up visit (in seconds of simulated time).
#include "Pacing.h"

#include <gtest/gtest.h>

namespace {

using pellora::app::PacingLog;

TEST(PacingLog, GivesTheTenthsTheFirstTileAndTheLongestWaitInMinutesFromTheEntry) {
  PacingLog log;
  log.Add(1, "tile before the entry");  // not in the world yet: ignored
  // 20 tiles, 2 open at the start: the first tenth is reached on entering.
  log.Enter(30, 20, 2);
  log.Add(60, "quest Early");  // a quest before any tile: the first tile is still to come
  log.Tiles(60, 2);
  log.Add(90, "tile Tile_1_0");  // a stacked cell: two tiles
  log.Tiles(90, 4);
  log.Add(90, "biome Sand");
  log.Add(150, "converter Sawmill");
  // Six minutes without anything new, then tiles up to half of the world (three tenths at once).
  log.Add(510, "tile Tile_2_0");
  log.Tiles(510, 10);
  log.Add(570, "tile Tile_3_0");
  log.Tiles(570, 20);
  log.End(630);
  log.Add(700, "tile after the end");  // ignored
  log.Tiles(700, 20);

  const nlohmann::ordered_json f = log.Figures();
  EXPECT_EQ(f["minutes"], 10.0);
  EXPECT_EQ(f["firstTileMinute"], 1.0);
  const nlohmann::ordered_json tenths = {0.0, 1.0, 8.0, 8.0, 8.0, 9.0, 9.0, 9.0, 9.0, 9.0};
  EXPECT_EQ(f["tenthsMinutes"], tenths);
  EXPECT_EQ(f["longestGapMinutes"], 6.0);
  EXPECT_EQ(f["longestGapFromMinute"], 2.0);
  EXPECT_EQ(f["longestGapEndedBy"], "tile Tile_2_0");
  const nlohmann::ordered_json over = {{{"fromMinute", 2.0}, {"minutes", 6.0}, {"endedBy", "tile Tile_2_0"}}};
  EXPECT_EQ(f["gapsOverTwoMinutes"], over);
  EXPECT_EQ(f["newThings"], 6);
}

TEST(PacingLog, CountsTheWaitsAtBothEndsAndLeavesWhatWasNotReachedEmpty) {
  struct Case {
    const char* what;
    bool ended;
    double gap;
    const char* endedBy;
  };
  // Entered at 0 with 10 tiles, one open; one tile at minute 3, then nothing until minute 4 (ended or not).
  for (const Case& c : {Case{"left the world", true, 3.0, "tile Tile_1_0"},
                        Case{"still playing", false, 3.0, "tile Tile_1_0"}}) {
    PacingLog log;
    log.Enter(0, 10, 1);
    log.Add(180, "tile Tile_1_0");
    log.Tiles(180, 2);
    log.Tiles(240, 2);
    if (c.ended) log.End(200);  // an end before the last frame seen counts at that frame
    const nlohmann::ordered_json f = log.Figures();
    EXPECT_EQ(f["minutes"], 4.0) << c.what;
    EXPECT_EQ(f["longestGapMinutes"], c.gap) << c.what;
    EXPECT_EQ(f["longestGapEndedBy"], c.endedBy) << c.what;
    EXPECT_EQ(f["tenthsMinutes"][1], 3.0) << c.what;
    EXPECT_TRUE(f["tenthsMinutes"][2].is_null()) << c.what;
  }
  // A long wait after the last new thing: the end closes it, or it is still going on.
  for (const bool ended : {true, false}) {
    PacingLog log;
    log.Enter(0, 10, 1);
    log.Add(60, "tile Tile_1_0");
    log.Tiles(300, 2);
    if (ended) log.End(300);
    const nlohmann::ordered_json f = log.Figures();
    EXPECT_EQ(f["longestGapMinutes"], 4.0);
    EXPECT_EQ(f["longestGapFromMinute"], 1.0);
    EXPECT_EQ(f["longestGapEndedBy"], ended ? "end" : "still waiting");
    ASSERT_EQ(f["gapsOverTwoMinutes"].size(), 1u);
    EXPECT_EQ(f["gapsOverTwoMinutes"][0]["endedBy"], f["longestGapEndedBy"]);
  }
  // Nothing new at all: no first tile, and the whole stay is one wait.
  PacingLog quiet;
  quiet.Enter(10, 10, 1);
  quiet.End(130);
  const nlohmann::ordered_json f = quiet.Figures();
  EXPECT_TRUE(f["firstTileMinute"].is_null());
  EXPECT_EQ(f["longestGapMinutes"], 2.0);
  EXPECT_TRUE(f["gapsOverTwoMinutes"].empty());  // two minutes is within the aim
  EXPECT_EQ(f["newThings"], 0);
  // A world never entered has no figures.
  EXPECT_TRUE(PacingLog().Figures().empty());
}

}  // namespace
