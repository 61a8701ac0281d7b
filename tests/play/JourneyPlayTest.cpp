// The journey command on a small fixture: the shipped content with three tiny worlds of three tiles each
// and a lookout to climb, whose quest finishes the world; the first two then show the selector that leads
// on. (The whole journey over the shipped worlds is
// scripts/journey, on the optimised build.)
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FixtureWorlds.h"
#include "GameProcess.h"
#include "PlayOutput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string TinyWorld(int id, bool leadsOn) {
  std::ostringstream d;
  d << "world " << id << "\nname World" << id << "\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\n"
    << "map x0=2\n 0 |  F F F\nresource F ResourceTree 3\nzones TileUnlockZoneGroup\nspawn 0 0\n"
    << "price F 1 Wood:4\nprice F 2 Wood:6\n";
  // A lookout to climb on the far tile: the world's end quest waits for it and, but in the last world,
  // shows the selector that leads on.
  d << "quest Look visit 4 0 corner=1\nquest End all Look\n";
  d << (leadsOn ? "place 4 0 WorldSelectorEnd at=2,-3\nend-world End 4 0\n"
                : "place 0 0 WorldSelector at=0,-3.5\nend-world End\n");
  return d.str();
}

void WriteFixture(const fs::path& content) {
  play_test::CopyShippedContent(content);
  for (int id = 0; id < 3; ++id) ASSERT_NO_FATAL_FAILURE(play_test::WriteWorld(content, id, TinyWorld(id, id < 2)));
}

TEST(Journey, PlaysEachWorldInItsOwnRunAndPrintsALinePerWorldThenTheSummary) {
  testing_support::TempDir dir(false);
  const fs::path content = fs::path(dir.Path()) / "content";
  WriteFixture(content);
  const std::string data = dir.Path() + "/data";
  const play_test::Result journey =
      play_test::RunGame("--journey --json --seconds 240 --content " + content.string() + " --data-dir " + data);
  ASSERT_EQ(journey.exitCode, 0) << journey.out;
  const std::vector<Json> lines = play_test::PrintedLines(journey.out);
  ASSERT_EQ(lines.size(), 4u) << journey.out;
  for (int id = 0; id < 3; ++id) {
    const Json& world = lines[static_cast<std::size_t>(id)];
    EXPECT_EQ(world["world"], id) << world;
    EXPECT_EQ(world["tilesTotal"], 3) << world;
    EXPECT_EQ(world["worldFinished"], true) << world;
    EXPECT_EQ(world["nextWorldEntered"], id < 2) << world;
    EXPECT_GT(world["simulatedSeconds"].get<double>(), 0.0) << world;
    EXPECT_LT(world["simulatedSeconds"].get<double>(), 240.0) << world;
    EXPECT_GE(world["lowestCurrency"].get<double>(), 0.0) << world;
    EXPECT_LT(world["longestStuckSeconds"].get<double>(), 60.0) << world;
    EXPECT_TRUE(world["pricesOutOfReach"].empty()) << world;
    for (const char* field : {"conversions", "toolUpgrades", "trainEarnings", "bagsOpened", "ziplineRides",
                              "slingshotShots", "powerupsTaken", "travelsCompleted", "scenariosPlayed"}) {
      EXPECT_TRUE(world.contains(field)) << field;
    }
  }
  // The usual summary of the last run: the third start of the game on that data folder, in the last world.
  const Json& summary = lines.back();
  EXPECT_FALSE(summary.contains("journeyLeg"));
  EXPECT_EQ(summary["runs"], 3) << summary;
  EXPECT_EQ(summary["world"], 2) << summary;
  EXPECT_EQ(summary["tilesUnlocked"], 3) << summary;

  // Checked on the same saves, the journey starts in the finished last world: the check fails and says
  // why (the earlier worlds are not in it, and these worlds have no facilities, trains or rides).
  const play_test::Result check = play_test::RunGameForErrors("--journey-check --json --seconds 240 --content " +
                                                              content.string() + " --data-dir " + data);
  EXPECT_EQ(check.exitCode, 1) << check.out;
  EXPECT_NE(check.out.find("journey check: the journey played 1 of the 3 worlds"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("journey check: world 2: no slingshotShots"), std::string::npos) << check.out;
}

}  // namespace
