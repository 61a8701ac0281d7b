// Runs the game program itself, as CI and the README commands do.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/TempDir.h"

namespace {

using play_test::Result;
using play_test::RunGame;

}  // namespace

TEST(HeadlessRunner, PrintsOneJsonSummaryAndKeepsItsDataFolder) {
  testing_support::TempDir dir(false);
  for (int run = 1; run <= 2; ++run) {
    Result r = RunGame("--headless --seconds 60 --json --data-dir " + dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    nlohmann::json summary = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.out;
    EXPECT_DOUBLE_EQ(summary["simulatedSeconds"].get<double>(), 60.0);
    EXPECT_EQ(summary["frames"].get<int>(), 3600);
    EXPECT_GE(summary["wallSeconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["dataDir"].get<std::string>(), dir.Path());
    EXPECT_EQ(summary["runs"].get<int>(), run);
  }
}

TEST(HeadlessRunner, LaysOutWorldZeroOnAFreshFolderAndRestoresItsTilesOnTheNextRun) {
  testing_support::TempDir dir(false);
  const std::string base = "--headless --seconds 6 --json --data-dir " + dir.Path();
  Result fresh = RunGame(base);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.out;
  nlohmann::json first = nlohmann::json::parse(fresh.out, nullptr, false);
  ASSERT_TRUE(first.is_object()) << fresh.out;
  EXPECT_EQ(first["world"], 0);
  EXPECT_GT(first["tilesTotal"].get<int>(), 30);
  const int openAtStart = first["tilesUnlocked"].get<int>();
  EXPECT_GE(openAtStart, 2);
  EXPECT_LT(openAtStart, first["tilesTotal"].get<int>());
  ASSERT_TRUE(first["currencies"].is_object());
  for (const char* name : {"Wood", "Stone", "Plank", "Coins"})
    EXPECT_EQ(first["currencies"][name], 0.0) << name;
  EXPECT_TRUE(first["biomesReached"].is_array());

  Result unlocking = RunGame(base + " --unlock-tiles 4");
  ASSERT_EQ(unlocking.exitCode, 0) << unlocking.out;
  nlohmann::json second = nlohmann::json::parse(unlocking.out, nullptr, false);
  EXPECT_EQ(second["tilesUnlockedByHook"], 4);
  EXPECT_EQ(second["tilesUnlocked"], openAtStart + 4);
  EXPECT_EQ(second["biomesReached"], nlohmann::json::array({"Forest"}));

  // A run that changes nothing restores the same world and state.
  for (int run = 0; run < 2; ++run) {
    Result again = RunGame(base);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    nlohmann::json third = nlohmann::json::parse(again.out, nullptr, false);
    EXPECT_EQ(third["world"], 0);
    EXPECT_EQ(third["tilesUnlocked"], openAtStart + 4);
    EXPECT_EQ(third["biomesReached"], second["biomesReached"]);
    EXPECT_EQ(third["currencies"], second["currencies"]);
  }
}

TEST(HeadlessRunner, WorldOptionChangesTheCurrentWorld) {
  testing_support::TempDir dir(false);
  const std::string base = "--headless --seconds 1 --json --data-dir " + dir.Path();
  Result other = RunGame(base + " --world 1 --unlock-tiles 1");
  ASSERT_EQ(other.exitCode, 0) << other.out;
  nlohmann::json first = nlohmann::json::parse(other.out, nullptr, false);
  EXPECT_EQ(first["world"], 1);
  const int open = first["tilesUnlocked"].get<int>();
  Result next = RunGame(base);
  nlohmann::json second = nlohmann::json::parse(next.out, nullptr, false);
  EXPECT_EQ(second["world"], 1) << "the last world entered is the current one";
  EXPECT_EQ(second["tilesUnlocked"], open);
  Result back = RunGame(base + " --world 0");
  EXPECT_EQ(nlohmann::json::parse(back.out, nullptr, false)["world"], 0);
}

TEST(HeadlessRunner, ABadContentFolderFailsClearly) {
  testing_support::TempDir dir(false);
  Result r = RunGame("--headless --seconds 1 --content " + dir.Path() + "/missing --data-dir " + dir.Path());
  EXPECT_EQ(r.exitCode, 1);
}

TEST(HeadlessRunner, RejectsBadArgumentsWithUsage) {
  for (const char* args : {"--seconds", "--seconds -1", "--seconds soon", "--data-dir", "--bogus", "--world",
                           "--world -1", "--world two", "--unlock-tiles 1.5", "--content"}) {
    SCOPED_TRACE(args);
    Result r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2);
  }
}
