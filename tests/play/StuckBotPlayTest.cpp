// A bot that really cannot go on is reported as stuck at either pace: a world whose only way on asks for
// stone that grows behind it. The human pace stops now and then to look around; those pauses must not
// count as progress, or a stuck human-pace run would never show a long wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "FixtureWorlds.h"
#include "GameProcess.h"
#include "PlayOutput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Trees on the spawn, rocks on the closed tile east of it, and the way there priced in stone.
constexpr const char* kWalledIn =
    "world 0\nname World0\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\nbiome S Sand\n"
    "map x0=2\n 0 |  F S\nresource F ResourceTree 3\nresource S ResourceRock 2\n"
    "zones TileUnlockZoneGroup\nspawn 0 0\nprice S 1 Stone:5\n";

TEST(StuckBot, AWorldWithNoWayOnIsReportedAsALongWaitAtEitherPace) {
  testing_support::TempDir dir(false);
  const fs::path content = fs::path(dir.Path()) / "content";
  play_test::CopyShippedContent(content);
  ASSERT_NO_FATAL_FAILURE(play_test::WriteWorld(content, 0, kWalledIn));
  for (const char* pace : {"fast", "human"}) {
    SCOPED_TRACE(pace);
    const std::string data = dir.Path() + "/data-" + pace;
    const play_test::Result run =
        play_test::RunGame(std::string("--headless --autoplay --autoplay-pace ") + pace +
                           " --seed 3 --seconds 100 --json --content " + content.string() + " --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const nlohmann::json summary = play_test::SummaryAfterLog(run);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["tilesUnlocked"], 1) << summary;
    // Well beyond the minute the journey check allows, pauses to look around and all.
    EXPECT_GT(summary["longestStuckSeconds"].get<double>(), 80.0) << summary;
    EXPECT_GT(summary["stuckSeconds"].get<double>(), 60.0) << summary;
  }
}

}  // namespace
