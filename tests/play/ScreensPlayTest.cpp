// The screens in play: the bot leaves a finished world through the world selector, and the popups opened
// by --input scripts, as a player's presses open them, drawn in a real window (a private X server when
// there is no display) and found in the screenshot by their own colours where they stand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "PlayScreenshot.h"
#include "support/TempDir.h"

namespace {

using play_test::CanDraw;
using play_test::Describe;
using play_test::Shot;

// Plays `script` (JSON lines) for `seconds` in a window and loads the last frame.
bool Screenshot(const testing_support::TempDir& dir, const std::string& script, double seconds,
                const std::string& extra, Shot& shot) {
  return play_test::TakeScriptedScreenshot(dir, script, seconds, extra, shot);
}

}  // namespace

TEST(ScreensPlay, TheBotLeavesAFinishedWorldThroughTheWorldSelector) {
  testing_support::TempDir dir(false);
  const std::string data = " --data-dir " + dir.Path() + "/data";
  // All but the last tiles opened by the test hook; the relaunch settles the zones that lead to open tiles.
  ASSERT_EQ(play_test::RunGame("--headless --quiet --unlock-tiles 61 --seconds 2" + data).exitCode, 0);
  // And the meadow's quests done (the great oak felled, the lookout climbed, the well's site filled, the
  // crate on its plinth), so that the world's end quest restores and shows the way on.
  nlohmann::json world = nlohmann::json::parse(dir.Read("data/World_0.data"));
  world["TILE_-5_1_0_ResourceDestroyed"] = true;
  world["TILE_4_0_0_1_InteractableAreaGoalCompleted"] = true;
  world["TILE_-1_-1_0_ResourceGoalZone_PendingAmount_Wood"] = 30.0;
  world["TILE_-1_-1_0_ResourceGoalZone_PendingAmount_Stone"] = 10.0;
  world["TILE_-1_1_0_PickableObjectSlot_IsEmpty"] = false;
  dir.Write("data/World_0.data", world.dump());
  const play_test::Result run = play_test::RunGame("--headless --quiet --autoplay --seconds 240 --json" + data);
  ASSERT_EQ(run.exitCode, 0);
  const nlohmann::json summary = nlohmann::json::parse(run.out.substr(run.out.find('{')));
  EXPECT_EQ(summary["worldsVisited"], nlohmann::json::array({0, 1})) << summary.dump();
  EXPECT_EQ(summary["world"], 1);
  EXPECT_EQ(summary["worldsFinished"], nlohmann::json::array({0})) << summary.dump();
  EXPECT_GT(summary["tilesUnlocked"].get<int>(), 3) << "the bot plays on in the new world";
}

TEST(ScreensPlay, AWalkIntoTheSelectorsCircleOpensTheWorldSelector) {
  if (!CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);
  // World 1 has its selector 3.5 units south of the spawn.
  Shot shot;
  ASSERT_TRUE(Screenshot(dir,
                         "{\"t\": 1.0, \"touch\": \"down\"}\n"
                         "{\"t\": 1.05, \"touch\": \"move\", \"x\": 0, \"y\": -1}\n"
                         "{\"t\": 1.5, \"touch\": \"up\"}\n",
                         3, "--world 1", shot));
  ASSERT_EQ(shot.width, 1280);
  // The panel's deep purple below the items, the yellow frame of the current world (the middle one of
  // three), the green of the world the player may go back to.
  EXPECT_TRUE(shot.Near(400, 510, {44, 36, 70})) << Describe(shot.At(400, 510));
  EXPECT_TRUE(shot.Near(640, 283, {255, 214, 64}, 30)) << Describe(shot.At(640, 283));
  EXPECT_TRUE(shot.Near(380, 460, {84, 168, 107}, 30)) << Describe(shot.At(380, 460));
}

TEST(ScreensPlay, APressOnTheSettingsButtonOpensTheSettingsPopup) {
  if (!CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);
  Shot before;
  ASSERT_TRUE(Screenshot(dir, "", 1, "", before));
  // The gear's purple badge in the upper-right corner.
  EXPECT_TRUE(before.Near(1198, 54, {107, 84, 158}, 30)) << Describe(before.At(1198, 54));
  Shot shot;
  ASSERT_TRUE(Screenshot(dir,
                         "{\"t\": 1.0, \"pointer\": \"down\", \"x\": 1226, \"y\": 54}\n"
                         "{\"t\": 1.1, \"pointer\": \"up\", \"x\": 1226, \"y\": 54}\n",
                         2, "", shot));
  // The popup's cream panel in the middle, its vibration switch on (green); the button hides meanwhile.
  EXPECT_TRUE(shot.Near(420, 480, {245, 237, 217}, 20)) << Describe(shot.At(420, 480));
  EXPECT_TRUE(shot.Near(742, 315, {77, 184, 107}, 30)) << Describe(shot.At(742, 315));
  EXPECT_FALSE(shot.Near(1198, 54, {107, 84, 158}, 30)) << Describe(shot.At(1198, 54));
}

TEST(ScreensPlay, APressOnTheSkinButtonOpensTheDrawerOfOwnedSkins) {
  if (!CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);
  // A player who has found the ranger's and the miner's outfits.
  std::filesystem::create_directories(dir.File("data"));
  dir.Write("data/game_global_data.data", R"({"ranger_Lock_State": "Owned", "miner_Lock_State": "Owned"})");
  Shot shot;
  ASSERT_TRUE(Screenshot(dir,
                         "{\"t\": 1.0, \"pointer\": \"down\", \"x\": 1226, \"y\": 142}\n"
                         "{\"t\": 1.1, \"pointer\": \"up\", \"x\": 1226, \"y\": 142}\n",
                         2, "", shot));
  // The shirt on the skin button, and the drawer's dark column open down to 120 + 3 x 100 units below it.
  EXPECT_TRUE(shot.Near(1226, 150, {250, 204, 77}, 30)) << Describe(shot.At(1226, 150));
  EXPECT_TRUE(shot.Near(1190, 590, {45, 36, 70}, 30)) << Describe(shot.At(1190, 590));
  EXPECT_FALSE(shot.Near(1190, 620, {45, 36, 70}, 30)) << "no taller than three slots";
}
