// The journey's pacing figures (--pacing) on a small fixture: the shipped content with a last world of five
// tiles in a row ending with a lookout's quest on the far one, played by the bot at the human pace. (The curve of the shipped worlds is scripts/pacing,
// on the optimised build.)
#include <gtest/gtest.h>

#include <filesystem>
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

constexpr const char* kRow =
    "world 2\nname World2\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\nbiome S Sand\n"
    "map x0=2\n 0 |  F F F S S\nresource F ResourceTree 3\nresource S ResourceTree 3\n"
    "zones TileUnlockZoneGroup\nspawn 0 0\nprice F 1 Wood:4\nprice F 2 Wood:6\nprice S 3 Wood:8\n"
    // The world ends with its quest: a lookout on the far tile.
    "quest Look visit 8 0 corner=1\nquest End all Look\nend-world End\n";

TEST(Pacing, TheJourneyLineOfAWorldSaysWhenEachTenthAndTheFirstTileCameAndTheLongestWait) {
  testing_support::TempDir dir(false);
  const fs::path content = fs::path(dir.Path()) / "content";
  play_test::CopyShippedContent(content);
  ASSERT_NO_FATAL_FAILURE(play_test::WriteWorld(content, 2, kRow));

  const play_test::Result run =
      play_test::RunGame("--journey --pacing --world 2 --autoplay-pace human --json --seconds 300 --content " +
                         content.string() + " --data-dir " + dir.Path() + "/data");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<Json> lines = play_test::PrintedLines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  const Json& world = lines[0];
  ASSERT_EQ(world["world"], 2) << world;
  ASSERT_EQ(world["worldFinished"], true) << world;
  ASSERT_TRUE(world.contains("pacing")) << world;
  const Json& pacing = world["pacing"];
  const double minutes = pacing["minutes"].get<double>();
  EXPECT_GT(minutes, 0.0) << pacing;
  EXPECT_LE(minutes, world["simulatedSeconds"].get<double>() / 60.0 + 0.01) << pacing;
  // The spawn is one tile of five: the first tenth is there at the start, each later one comes with a tile.
  const Json& tenths = pacing["tenthsMinutes"];
  ASSERT_EQ(tenths.size(), 10u) << pacing;
  EXPECT_EQ(tenths[0], 0.0) << pacing;
  EXPECT_EQ(tenths[1], 0.0) << pacing;
  for (std::size_t i = 1; i < tenths.size(); ++i) {
    ASSERT_TRUE(tenths[i].is_number()) << pacing;
    EXPECT_GE(tenths[i].get<double>(), tenths[i - 1].get<double>()) << pacing;
  }
  // The last tile opens before the world ends with its quest.
  EXPECT_LE(tenths[9].get<double>(), minutes) << pacing;
  const double firstTile = pacing["firstTileMinute"].get<double>();
  EXPECT_GT(firstTile, 0.0) << pacing;
  EXPECT_EQ(tenths[2].get<double>(), firstTile) << pacing;
  // Four tiles bought and one new biome at least; the wait before the first tile is one of the gaps.
  EXPECT_GE(pacing["newThings"].get<int>(), 5) << pacing;
  const double gap = pacing["longestGapMinutes"].get<double>();
  EXPECT_GE(gap, firstTile) << pacing;
  EXPECT_LE(gap, minutes) << pacing;
  EXPECT_FALSE(pacing["longestGapEndedBy"].get<std::string>().empty()) << pacing;
  // The run's own summary follows, without the world's figures; --pacing without the journey is refused.
  EXPECT_FALSE(lines[1].contains("pacing")) << lines[1];
  EXPECT_EQ(play_test::RunGame("--headless --pacing").exitCode, 2);
}

}  // namespace
