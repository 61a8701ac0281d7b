// The congratulations burst in play: opening the last closed tiles of world 0 (the test hook opens them as
// paid zones would) celebrates the world's completion, in the trace and on the screen, where the gold word
// and the confetti stand over the upper middle of the view; the same world restored on the next launch
// celebrates nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "PlayOutput.h"
#include "PlayScreenshot.h"
#include "support/TempDir.h"


namespace {

using Json = nlohmann::json;

Json Summary(const play_test::Result& r) { return play_test::SummaryAfterLog(r); }

std::vector<std::string> Words(const std::string& tracePath) {
  std::vector<std::string> words;
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) {
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_object() && j["kind"] == "congratulations") words.push_back(j["word"]);
  }
  return words;
}

using play_test::CanDraw;
using play_test::Shot;
using play_test::TakeScreenshot;


// The word's gold, and two confetti colours the meadow has nowhere (its pink and its red).
constexpr std::array<int, 3> kGold{255, 222, 61};
constexpr std::array<int, 3> kPink{237, 115, 217};
constexpr std::array<int, 3> kRed{242, 66, 84};

}  // namespace

TEST(CongratulationsPlay, OpeningTheWholeWorldCelebratesItAndTheRestoredWorldDoesNot) {
  testing_support::TempDir dir(false);
  const std::string data = " --data-dir " + dir.File("data");
  const play_test::Result live = play_test::RunGame(
      "--headless --quiet --unlock-tiles 200 --seconds 2 --json --trace " + dir.File("live.jsonl") + data);
  ASSERT_EQ(live.exitCode, 0) << live.out;
  EXPECT_EQ(Summary(live)["congratulationsShown"], 1) << live.out;
  // The first sand tile and the last tile open in the same frame: one burst, with the later word.
  EXPECT_EQ(Words(dir.File("live.jsonl")), std::vector<std::string>{"World complete!"});

  const play_test::Result restored = play_test::RunGame("--headless --quiet --seconds 2 --json --trace " +
                                                        dir.File("restored.jsonl") + data);
  ASSERT_EQ(restored.exitCode, 0) << restored.out;
  EXPECT_EQ(Summary(restored)["tilesUnlocked"], Summary(live)["tilesUnlocked"]);
  EXPECT_EQ(Summary(restored)["congratulationsShown"], 0) << restored.out;
  EXPECT_TRUE(Words(dir.File("restored.jsonl")).empty());
}

TEST(CongratulationsPlay, TheBurstShowsItsGoldWordAndConfettiOverTheUpperMiddle) {
  if (!CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);
  // The burst starts a little after half a second; 0.8 s into it the word has popped and the confetti flies.
  Shot live;
  ASSERT_TRUE(TakeScreenshot(dir, "--seconds 1.4 --unlock-tiles 200", live));
  ASSERT_EQ(live.width, 1280);
  // The word spans the middle of the screen about a third from the top.
  const int gold = live.Count(250, 200, 1030, 310, kGold);
  const int confetti = live.Count(0, 0, 1280, 640, kPink) + live.Count(0, 0, 1280, 640, kRed);
  EXPECT_GT(gold, 6000) << "the gold word";
  EXPECT_GT(confetti, 1500) << "the confetti";

  // The same moment of the restored world: no word, no confetti.
  Shot restored;
  ASSERT_TRUE(TakeScreenshot(dir, "--seconds 1.4", restored));
  EXPECT_LT(restored.Count(250, 200, 1030, 310, kGold), gold / 20);
  EXPECT_LT(restored.Count(0, 0, 1280, 640, kPink) + restored.Count(0, 0, 1280, 640, kRed), confetti / 10);
}
