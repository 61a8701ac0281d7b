// Runs the game program itself, as CI and the README commands do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/TempDir.h"

namespace {

using play_test::Result;
using play_test::RunGame;

}  // namespace

// Both passes use one data folder, so the run count stored there is all that tells them apart: the
// first pass must report 1 and the second 2.
TEST(HeadlessRunner, PrintsOneJsonSummaryAndKeepsItsDataFolder) {
  testing_support::TempDir dir(false);
  for (int run = 1; run <= 2; ++run) {
    Result r = RunGame("--headless --seconds 60 --json --data-dir " + dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Parsing without exceptions turns malformed output into a value that is not an object. Stray
    // text around the summary fails the parse too, so the next check also proves that exactly one
    // JSON value was printed.
    nlohmann::json summary = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.out;
    EXPECT_DOUBLE_EQ(summary["simulatedSeconds"].get<double>(), 60.0);
    // 60 simulated seconds at 60 frames a second make 3600 frames, however fast the machine runs
    // them.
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
  // The number of tiles open at the start belongs to the content, so the later runs are checked
  // against this baseline rather than a fixed count.
  const int openAtStart = first["tilesUnlocked"].get<int>();
  EXPECT_GE(openAtStart, 2);
  EXPECT_LT(openAtStart, first["tilesTotal"].get<int>());
  ASSERT_TRUE(first["currencies"].is_object());
  for (const char* name : {"Wood", "Stone", "Plank", "Coins"})
    EXPECT_EQ(first["currencies"][name], 0.0) << name;
  EXPECT_TRUE(first["biomesReached"].is_array());

  // Same folder, now with four tiles opened by the hook: the total must be the restored starting
  // tiles plus 4.
  Result unlocking = RunGame(base + " --unlock-tiles 4");
  ASSERT_EQ(unlocking.exitCode, 0) << unlocking.out;
  nlohmann::json second = nlohmann::json::parse(unlocking.out, nullptr, false);
  EXPECT_EQ(second["tilesUnlockedByHook"], 4);
  EXPECT_EQ(second["tilesUnlocked"], openAtStart + 4);
  EXPECT_EQ(second["biomesReached"], nlohmann::json::array({"Forest"}));

  // A run that changes nothing restores the same world and state.
  for (int run = 0; run < 2; ++run) {
    // Without the unlock option the four extra tiles can only come from the save. The second pass
    // shows that restoring and quitting did not alter what was stored.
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
  // Read after the hook opened its tile, so the next run has to restore that tile as well.
  const int open = first["tilesUnlocked"].get<int>();
  // No world is named here, so world 1 can only come from the data folder.
  Result next = RunGame(base);
  nlohmann::json second = nlohmann::json::parse(next.out, nullptr, false);
  EXPECT_EQ(second["world"], 1) << "the last world entered is the current one";
  EXPECT_EQ(second["tilesUnlocked"], open);
  Result back = RunGame(base + " --world 0");
  EXPECT_EQ(nlohmann::json::parse(back.out, nullptr, false)["world"], 0);
}

// The arguments are well formed and the failure comes from loading, hence exit code 1 and not the
// 2 of refused arguments.
TEST(HeadlessRunner, ABadContentFolderFailsClearly) {
  testing_support::TempDir dir(false);
  Result r = RunGame("--headless --seconds 1 --content " + dir.Path() + "/missing --data-dir " + dir.Path());
  EXPECT_EQ(r.exitCode, 1);
}

TEST(HeadlessRunner, RejectsMalformedArguments) {
  // Covers options with no value, negative numbers, words in place of numbers, a fraction where a
  // whole count is needed, and an unknown option.
  for (const char* args : {"--seconds", "--seconds -1", "--seconds soon", "--data-dir", "--bogus", "--world",
                           "--world -1", "--world two", "--unlock-tiles 1.5", "--content"}) {
    SCOPED_TRACE(args);
    Result r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2);
  }
}

// Arguments that parse but name the wrong thing: the program stops before playing, with exit code 2 and
// one line that says what is wrong (the usage only on request).
TEST(HeadlessRunner, RefusesArgumentsThatNameTheWrongThingWithOneClearLine) {
  testing_support::TempDir dir(false);
  dir.Write("a-file", "x");
  // The second event, at 0.5 s, lies before the first, at 1 s.
  dir.Write("backwards.jsonl", "{\"t\":1,\"touch\":\"down\"}\n{\"t\":0.5,\"touch\":\"up\"}\n");
  std::filesystem::create_directory(dir.File("folder"));
  // Starts with a space because it is appended to the argument under test. The test never creates
  // this data folder, so finding it afterwards would mean a run had begun.
  const std::string play = " --headless --seconds 1 --data-dir " + dir.File("data");
  struct Case {
    const char* name;
    std::string args;
    const char* says;
  };
  for (const Case& c : {Case{"data folder is a file", "--headless --seconds 1 --data-dir " + dir.File("a-file"), "is a file"},
                        Case{"option without its value", "--headless --data-dir --quiet", "--data-dir needs a value"},
                        Case{"unknown world", "--world 99" + play, "no such world"},
                        Case{"missing deployment file", "--deployment " + dir.File("none.json") + play, "no such file"},
                        Case{"input is a folder", "--input " + dir.File("folder") + play, "is not a file"},
                        Case{"input goes back in time", "--input " + dir.File("backwards.jsonl") + play, "goes back in time"},
                        Case{"no seconds to play", "--headless --seconds 0", "above 0"}}) {
    SCOPED_TRACE(c.name);
    // Here the result's text is the error stream; standard output is dropped.
    Result r = play_test::RunGameForErrors(c.args);
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("usage:"), std::string::npos) << r.out;
    // One newline in all: the message is a single, terminated line.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
  // An option that follows --data-dir must not be taken as its value, which could leave a folder
  // of that name in the working directory.
  EXPECT_FALSE(std::filesystem::exists("--quiet"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("data"))) << "nothing was played";
}

// The run counter read from the preferences stops at the largest int instead of wrapping round, and a
// count beyond an int is refused (the count starts again).
TEST(HeadlessRunner, TheRunCounterNeitherWrapsNorTakesANumberBeyondAnInt) {
  // 2147483647 is the largest 32-bit int, so one more run leaves it unchanged. 4294967296 is 2^32
  // and does not fit, so the stored count is dropped and this run counts as number 1.
  for (const auto& [stored, expected] : {std::pair{"2147483647", 2147483647}, std::pair{"4294967296", 1}}) {
    SCOPED_TRACE(stored);
    testing_support::TempDir dir(false);
    // The count is spliced in without quotes, so the game reads a JSON number, and each case gets
    // its own folder so that no count carries over.
    dir.Write("preferences.json", std::string(R"({"Headless_Runs":)") + stored + "}");
    Result r = RunGame("--headless --seconds 1 --json --data-dir " + dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false)["runs"], expected);
  }
}
