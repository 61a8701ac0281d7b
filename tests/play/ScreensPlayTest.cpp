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
#include "engine/render/VirtualDisplay.h"
#include "support/TempDir.h"

// The window screenshot test compiles the reader with static linkage; this file has its own copy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // (x, y) in pixels from the top-left corner, as scripts give them.
  std::array<int, 3> At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // Whether the pixel is within `tolerance` of `expected` on every channel.
  bool Near(int x, int y, std::array<int, 3> expected, int tolerance = 24) const {
    const auto c = At(x, y);
    for (int k = 0; k < 3; ++k) {
      if (std::abs(c[static_cast<std::size_t>(k)] - expected[static_cast<std::size_t>(k)]) > tolerance) return false;
    }
    return true;
  }
};

std::string Describe(std::array<int, 3> c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

bool CanDraw() {
  const char* display = std::getenv("DISPLAY");
  return (display != nullptr && *display != '\0') || !engine::VirtualDisplay::FindXvfb().empty();
}

// Plays `script` (JSON lines) for `seconds` in a window and loads the last frame.
bool Screenshot(const testing_support::TempDir& dir, const std::string& script, double seconds,
                const std::string& extra, Shot& shot) {
  dir.Write("script.jsonl", script);
  const std::string path = dir.File("shot.png");
  const std::string command = std::string(PELLORA_BINARY) + " --quiet --screenshot " + path + " --seconds " +
                              std::to_string(seconds) + " --input " + dir.File("script.jsonl") + " --data-dir " +
                              dir.File("data") + " " + extra + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) return false;
  shot.rgb.assign(data, data + static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
  stbi_image_free(data);
  return true;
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
