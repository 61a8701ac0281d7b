// Ctrl-C and SIGTERM stop the game as quitting does: a real game process, a real signal, and the saves
// that only the quit path writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/VirtualDisplay.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

struct Stopped {
  int exitCode = -1;
  std::string out;
};

// Starts the game with `args`, waits until it has saved once (it plays then), sends `signal` and
// collects what it printed and how it ended.
Stopped RunAndSignal(const std::vector<std::string>& args, const std::string& dataDir, int signal) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> argv;
    std::string binary = PELLORA_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  const std::string saved = dataDir + "/protoTimeManager_data.data";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The time manager's file is first written as the game starts; a periodic save (every 5 s of play)
  // shows the game is playing, however slowly a loaded machine runs it.
  auto playedSaved = [&saved] {
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    const Json times = Json::parse(text.str(), nullptr, false);
    return times.is_object() && times.contains("total_app_time") && times["total_app_time"].is_number() &&
           times["total_app_time"].get<double>() >= 5.0;
  };
  while (!playedSaved() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A little play beyond that save, so that the quit has something to write.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(pid, signal);
  Stopped result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return result;
}

Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str(), nullptr, false);
}

}  // namespace

TEST(QuitSignal, StopsTheHeadlessGameThroughTheQuitPathSoItsSavesRun) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    testing_support::TempDir dir(false);
    const Stopped r = RunAndSignal({"--headless", "--autoplay", "--seconds", "100000", "--json", "--data-dir", dir.Path()},
                                   dir.Path(), signal);
    EXPECT_EQ(r.exitCode, 128 + signal) << r.out;
    // The summary is printed on the way out, after the quit.
    const Json summary = Json::parse(r.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.out;
    const double played = summary["simulatedSeconds"].get<double>();
    EXPECT_GT(played, 5.0);
    EXPECT_LT(played, 100000.0);
    // The periodic save runs every 5 s; only the quit-time save brings the play time up to the end.
    const Json times = ReadJson(dir.File("protoTimeManager_data.data"));
    ASSERT_TRUE(times.is_object());
    EXPECT_NEAR(times["total_app_time"].get<double>(), played, 0.05);
    EXPECT_TRUE(ReadJson(dir.File("preferences.json")).is_object());
  }
}

// The window runner (here the screenshot mode, on the game's own Xvfb) stops on the signal as the window's
// close button stops it: through the quit, without drawing or saving the picture.
TEST(QuitSignal, StopsTheWindowedGameThroughTheQuitPath) {
  const char* display = std::getenv("DISPLAY");
  if ((display == nullptr || *display == '\0') && engine::VirtualDisplay::FindXvfb().empty())
    GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);
  const std::string shot = dir.File("shot.png");
  const Stopped r = RunAndSignal({"--screenshot", shot, "--autoplay", "--seconds", "100000", "--data-dir", dir.Path()},
                                 dir.Path(), SIGTERM);
  EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.out;
  EXPECT_FALSE(std::filesystem::exists(shot));
  const Json times = ReadJson(dir.File("protoTimeManager_data.data"));
  ASSERT_TRUE(times.is_object());
  EXPECT_GE(times["total_app_time"].get<double>(), 5.0);
  EXPECT_TRUE(ReadJson(dir.File("preferences.json")).is_object());
}
