// Runs the game program itself, as CI and the README commands do.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

struct Result {
  int exitCode;
  std::string out;
};

Result RunGame(const std::string& args) {
  std::string command = std::string(PELLORA_BINARY) + " " + args + " 2>/dev/null";
  Result result{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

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

TEST(HeadlessRunner, RejectsBadArgumentsWithUsage) {
  for (const char* args : {"--seconds", "--seconds -1", "--seconds soon", "--data-dir", "--bogus"}) {
    SCOPED_TRACE(args);
    Result r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2);
  }
}
