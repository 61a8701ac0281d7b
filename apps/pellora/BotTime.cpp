/*
 * Adds up the time spent inside nested GameWork scopes in file-level totals that are plain
 * variables, used without locks. A depth counter makes the outermost scope alone read the clocks,
 * so nested presses are not counted twice.
 */
#include "BotTime.h"

#include <time.h>

#include <chrono>

namespace pellora::app {

namespace {
// The bot and the game run on the main thread only.
double g_gameWall = 0;
double g_gameCpu = 0;
int g_depth = 0;
bool g_measureCpu = false;
}  // namespace

// The depth is tested before it is raised: the first scope sees 0 and measures, one inside it sees
// 1 and does nothing.
BotTime::GameWork::GameWork() : outermost(g_depth++ == 0) {
  if (!outermost) return;
  wallStart = WallSeconds();
  if (g_measureCpu) cpuStart = ThreadCpuSeconds();
}

BotTime::GameWork::~GameWork() {
  --g_depth;
  if (!outermost) return;
  if (g_measureCpu) g_gameCpu += ThreadCpuSeconds() - cpuStart;
  g_gameWall += WallSeconds() - wallStart;
}

double BotTime::GameWallSeconds() { return g_gameWall; }
double BotTime::GameCpuSeconds() { return g_gameCpu; }
void BotTime::MeasureProcessorTime(bool on) { g_measureCpu = on; }
bool BotTime::MeasuringProcessorTime() { return g_measureCpu; }

double BotTime::WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double BotTime::ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace pellora::app
