// A damaged save met as a player would meet it: the game starts, keeps what it can read, keeps the
// damaged file beside the store under a name it says once, and reports it in the summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

// Runs the game; its output in `out`, its error stream in the file `errors`.
play_test::Result RunGame(const std::string& args, const std::string& errors) {
  const std::string command = std::string(PELLORA_BINARY) + " " + args + " 2>" + errors;
  play_test::Result result{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

TEST(DamagedSave, IsKeptAsideNamedOnceAndWhatCanBeReadIsLoaded) {
  testing_support::TempDir dir(false);
  const std::string data = dir.Path() + "/data";
  const std::string base = "--headless --seconds 3 --json --data-dir " + data;
  play_test::Result first = play_test::RunGame(base + " --unlock-tiles 4");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  const Json before = Json::parse(first.out, nullptr, false);
  ASSERT_TRUE(before.is_object()) << first.out;
  EXPECT_EQ(before["damagedFiles"], Json::array());

  // The world's save cut short in its last tile, and a currency beyond what a float holds.
  const std::string world = dir.Read("data/World_0.data");
  const std::string cut = world.substr(0, world.rfind(',') + 6);
  dir.Write("data/World_0.data", cut);
  const std::string currencies = R"({"Currency_Wood_value":1e39,"Currency_Stone_value":5.0})";
  dir.Write("data/Save_Data.data", currencies);

  const std::string errors = dir.Path() + "/errors.txt";
  play_test::Result second = RunGame(base, errors);
  ASSERT_EQ(second.exitCode, 0) << second.out;
  const Json after = Json::parse(second.out, nullptr, false);
  ASSERT_TRUE(after.is_object()) << second.out;
  EXPECT_EQ(after["damagedFiles"], Json::array({data + "/Save_Data.data.damaged", data + "/World_0.data.damaged"}));
  EXPECT_EQ(dir.Read("data/World_0.data.damaged"), cut);
  EXPECT_EQ(dir.Read("data/Save_Data.data.damaged"), currencies);
  // Every tile before the cut is open again; the currency that fits is there, the other refused.
  EXPECT_EQ(after["tilesUnlocked"].get<int>(), before["tilesUnlocked"].get<int>() - 1);
  EXPECT_EQ(after["currencies"]["Stone"], 5.0);
  EXPECT_EQ(after["currencies"]["Wood"], 0.0);

  const std::string log = dir.Read("errors.txt");
  for (const char* copy : {"/World_0.data.damaged", "/Save_Data.data.damaged"}) {
    std::size_t lines = 0;
    for (std::size_t at = log.find(data + copy); at != std::string::npos; at = log.find(data + copy, at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << copy << " in:\n" << log;
  }
}
