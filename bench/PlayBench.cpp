// The game's frame while it is played, as the headless runner steps it (no drawing), with the bot playing:
//   world0-minuteN   world 0 from a new game, the minute of play from N to N+1 (N = 1, 10, 30, 50);
//   world0-minutes1to50  the worst of the minutes 1 to 50 (the highest median, mean, p99 and worst);
//   world0-30min     every frame of the 30 minutes after the first one, for the worst frame;
//   stress-resources a world of 5,000 tiles, 4,900 of them open, with 20,000 resources, 30 minutes;
//   stress-opening   the same map with 90 tiles open and cheap zones: tiles open all the time, 30 minutes.
// Each frame is timed on its own and its heap allocations counted (a replaced global operator new); the
// bot's decisions are timed apart (GameSession::botSeconds) and taken out of the game's figures, and
// reported on their own as "<case>-bot". Everything the frame does is in: the periodic saves, the
// analytics and ping batches, the network polling. The figures print as a table and as one JSON line
// per case, and the table has the worst frame in the thread's processor time beside the wall clock's (on
// a busy machine the wall clock's worst is mostly the scheduler's). PELLORA_PLAY_BENCH_MINUTES=M shortens
// the 30-minute cases to M minutes (a quick look); PELLORA_PLAY_BENCH_WORST=N prints the N slowest frames
// of each play with their game time; PELLORA_ALLOCATION_TRACES=N where the first N allocations come from;
// PELLORA_PLAY_BENCH_DATA_DIR=D puts the save files in D (by default a memory file system, see below);
// PELLORA_PLAY_BENCH_MARK_US=N prints when each frame over N us ran, to read it in a profile.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BotTime.h"
#include "GameSession.h"
#include "WorldGen.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Screen.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/ui/WorldChangeCover.h"
#include "game/world/Tile.h"

namespace {

namespace fs = std::filesystem;

// A folder of the temporary directory that is removed with its owner, on every way out (a benchmark
// skipped with an error included), so that a run leaves nothing behind.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name, const fs::path& base = fs::temp_directory_path())
      : path_(base / ("pellora-playbench-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

constexpr int kColumns = 100;
constexpr int kRows = 50;

// A stress world in the description language of the world tool: 100 x 50 tiles of meadow with four
// resources on each. `allOpen`: every tile but the top row is open (4,900), so that the resources lie
// on open ground; otherwise a block of 90 tiles around the spawn, and some 500 cheap zones around it.
std::string StressDescription(bool allOpen) {
  std::ostringstream d;
  d << "world 0\nname World0\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\nmap x0=0\n";
  for (int row = kRows - 1; row >= 0; --row) {
    std::string line(static_cast<std::size_t>(row % 2), ' ');
    for (int i = 0; i < kColumns; ++i) line += "F ";
    d << row << " |" << line << "\n";
  }
  d << "resource F ResourceTree 3\nresource F ResourceRock 1\nzones TileUnlockZoneGroup\n";
  d << "spawn 100 24\n";
  const int firstRow = allOpen ? 0 : 20;
  const int lastRow = allOpen ? kRows - 2 : 28;
  const int firstColumn = allOpen ? 0 : 45;
  const int lastColumn = allOpen ? kColumns - 1 : 54;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int i = firstColumn; i <= lastColumn; ++i) {
      const int col = 2 * i + (row % 2);
      if (!(col == 100 && row == 24)) d << "open " << col << " " << row << "\n";
    }
  }
  // A price row for the rings that are bought (worldgen refuses a row no tile takes its price from): with
  // every tile open only the far top row is bought, with the block open from ring 5 on.
  if (!allOpen) d << "price F 3 Wood:20 Stone:5\n";
  d << "price F 6 Wood:40 Stone:10\n";
  return d.str();
}

// The shipped content with world 0 replaced by a stress world, in `content`.
void WriteStressContent(const fs::path& content, bool allOpen) {
  fs::copy(PELLORA_CONTENT_DIR, content, fs::copy_options::recursive);
  std::string error;
  auto description = worldgen::Parse(StressDescription(allOpen), error);
  if (!description) throw std::runtime_error("stress world: " + error);
  auto built = worldgen::Build(*description, error);
  if (!built) throw std::runtime_error("stress world: " + error);
  std::ofstream(content / "worlds" / "World_0.json") << worldgen::Dump(*built);
}

// One frame as measured: the game's time (the bot's taken out) on the wall clock and in the thread's
// processor time, the bot's in both, the allocations, and what the system did to the thread meanwhile.
struct FrameSample {
  float gameUs = 0;
  float botUs = 0;
  float gameCpuUs = 0;
  float botCpuUs = 0;
  int allocations = 0;
  int minorFaults = 0;     // pages touched for the first time (fresh memory)
  short waits = 0;         // the thread gave the processor up (a lock, a disk, a sleep)
  short preemptions = 0;   // the processor was taken from it (another process's turn)
  bool worldChanged = false;  // a world was laid out in this frame
  bool loading = false;       // the screen was fully covered for a world change (WorldChangeCover.h)
};

double ThreadCpuMicros() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

struct ThreadCounts {
  long minorFaults = 0, waits = 0, preemptions = 0;
};
ThreadCounts ReadThreadCounts() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return ThreadCounts{usage.ru_minflt, usage.ru_nvcsw, usage.ru_nivcsw};
}

struct Figures {
  double medianUs = 0, meanUs = 0, p99Us = 0, worstUs = 0;
};

Figures Summarise(std::vector<float> us) {
  Figures f;
  if (us.empty()) return f;
  const std::size_t n = us.size();
  f.meanUs = std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(n);
  std::sort(us.begin(), us.end());
  f.medianUs = us[n / 2];
  f.p99Us = us[std::min(n - 1, n * 99 / 100)];
  f.worstUs = us.back();
  return f;
}

struct CaseResult {
  std::string name;
  Figures game;
  Figures gameCpu;
  Figures bot;
  Figures botCpu;
  double allocationsPerFrame = 0;
  double framesAllocatingPct = 0;
  std::size_t frames = 0;
  std::size_t loadingFrames = 0;  // left out of a case of play (the cover of a world change was shown whole)
};

// Set when a case could not play: the program then ends with 1, so that scripts/bench reports it.
bool g_failed = false;

std::vector<CaseResult>& Results() {
  static std::vector<CaseResult> results;
  return results;
}

// The frames of play between `begin` and `end`: the loading frames of a world change (the screen fully
// covered: no frame a player plays) are left out and counted; with `loading`, only those are measured.
CaseResult Measure(const std::string& name, std::vector<FrameSample>::const_iterator begin,
                   std::vector<FrameSample>::const_iterator end, bool loading = false) {
  CaseResult r;
  r.name = name;
  for (auto it = begin; it != end; ++it) {
    if (it->loading == loading) ++r.frames;
    if (it->loading) ++r.loadingFrames;
  }
  std::vector<float> game, gameCpu, bot, botCpu;
  game.reserve(r.frames);
  gameCpu.reserve(r.frames);
  bot.reserve(r.frames);
  botCpu.reserve(r.frames);
  long long allocations = 0, allocating = 0;
  for (auto it = begin; it != end; ++it) {
    if (it->loading != loading) continue;
    game.push_back(it->gameUs);
    gameCpu.push_back(it->gameCpuUs);
    bot.push_back(it->botUs);
    botCpu.push_back(it->botCpuUs);
    allocations += it->allocations;
    allocating += it->allocations > 0 ? 1 : 0;
  }
  r.game = Summarise(std::move(game));
  r.gameCpu = Summarise(std::move(gameCpu));
  r.bot = Summarise(std::move(bot));
  r.botCpu = Summarise(std::move(botCpu));
  if (r.frames > 0) {
    r.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(r.frames);
    r.framesAllocatingPct = 100.0 * static_cast<double>(allocating) / static_cast<double>(r.frames);
  }
  return r;
}

void Report(benchmark::State& state, const CaseResult& r) {
  state.counters["median_us"] = r.game.medianUs;
  state.counters["mean_us"] = r.game.meanUs;
  state.counters["p99_us"] = r.game.p99Us;
  state.counters["worst_us"] = r.game.worstUs;
  state.counters["allocs_per_frame"] = r.allocationsPerFrame;
  state.counters["bot_mean_us"] = r.bot.meanUs;
  Results().push_back(r);
}

// Plays a new game on `contentDir` with the bot for `seconds` of game time and returns every frame
// from `measureFrom` seconds on. Empty, with `error`, when the game could not run.
int OpenTiles(const pellora::app::GameSession& session) {
  const pellora::MapManager* mapManager = session.mapManager();
  const pellora::Map* map = mapManager != nullptr ? mapManager->CurrentMap() : nullptr;
  if (map == nullptr) return 0;
  int open = 0;
  for (const pellora::Tile* tile : map->RegisteredTiles()) open += tile->IsUnlocked() ? 1 : 0;
  return open;
}

// What the bot did while it was measured, so that a cheap frame is seen to be a frame of play.
struct PlayMarks {
  int openTilesAtStart = 0;
  int openTilesAtEnd = 0;
  int worldAtEnd = -1;
};
PlayMarks g_lastPlay;

int WorldOf(const pellora::app::GameSession& session) {
  return session.mapManager() != nullptr && session.mapManager()->CurrentMap() != nullptr
             ? session.mapManager()->GetCurrentWorldID()
             : -1;
}

// Whether the screen is fully covered for a world change.
bool Covered() {
  const pellora::WorldChangeCover* cover = pellora::WorldChangeCover::Instance();
  return cover != nullptr && cover->IsCovering();
}

// The `n` slowest frames by `cost`, with the game time they came at and what else the frame met: where
// to look for a hitch, and whether it was the game's work (processor time, fresh pages touched) or the
// machine's (waits, the processor taken away).
template <class Cost>
void PrintSlowest(const std::vector<FrameSample>& samples, std::size_t n, long long firstFrame, double dt,
                  const char* by, Cost cost) {
  std::vector<std::size_t> order(samples.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  n = std::min(n, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                    [&](std::size_t a, std::size_t b) { return cost(samples[a]) > cost(samples[b]); });
  std::fprintf(stderr, "the %zu slowest frames of the game by %s:\n", n, by);
  for (std::size_t k = 0; k < n; ++k) {
    const FrameSample& f = samples[order[k]];
    std::fprintf(stderr,
                 "  at %.2f s: game %.0f us wall, %.0f us processor; bot %.0f us wall, %.0f us processor; "
                 "%d allocations, %d fresh pages, %d waits, %d preemptions%s%s\n",
                 static_cast<double>(firstFrame + static_cast<long long>(order[k])) * dt, f.gameUs, f.gameCpuUs,
                 f.botUs, f.botCpuUs, f.allocations, f.minorFaults, f.waits, f.preemptions,
                 f.worldChanged ? " (a world was laid out)" : "", f.loading ? " (loading, behind the cover)" : "");
  }
}

// Where the game's save files go: a memory file system when there is one, unless
// PELLORA_PLAY_BENCH_DATA_DIR names another folder. The game plays here some 600 times faster than a
// player does, so a save every 5 s of play comes every 8 ms: on a disk the writer's thread cannot flush
// them that fast, and the frame that hands over the next save would wait for the disk, a wait that a
// player, with 5 s between saves, never meets. Everything the frame does for a save stays in.
fs::path DataFolderBase() {
  if (const char* dir = std::getenv("PELLORA_PLAY_BENCH_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

std::vector<FrameSample> Play(const std::string& contentDir, double measureFrom, double seconds, std::string& error) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  pellora::app::BotTime::MeasureProcessorTime(true);
  const TempFolder data("data", DataFolderBase());
  engine::platform::DataFolder::SetPersistentDataPath(data.path().string());
  pellora::app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 3;
  options.contentDir = contentDir;
  // The interface laid out on the window's screen, as the headless runner does.
  engine::Screen::SetSize(1280, 720);
  auto session = std::make_unique<pellora::app::GameSession>();
  std::vector<FrameSample> samples;
  if (!session->Start(options, error)) return samples;
  const double dt = session->runtime().FrameDuration();
  const auto warmUpFrames = static_cast<long long>(measureFrom / dt + 0.5);
  const auto totalFrames = static_cast<long long>(seconds / dt + 0.5);
  for (long long i = 0; i < warmUpFrames; ++i) {
    if (!session->Frame(dt, error)) return samples;
  }
  samples.reserve(static_cast<std::size_t>(totalFrames - warmUpFrames));
  g_lastPlay = PlayMarks{};
  g_lastPlay.openTilesAtStart = OpenTiles(*session);
  if (const char* traces = std::getenv("PELLORA_ALLOCATION_TRACES")) bench::g_tracesLeft = std::atoi(traces);
  // PELLORA_ALLOCATION_TRACES_AT=T: the traces start with the frame at T seconds instead (a slow frame's).
  long long tracesFrom = -1;
  if (const char* at = std::getenv("PELLORA_ALLOCATION_TRACES_AT")) {
    tracesFrom = static_cast<long long>(std::atof(at) / dt + 0.5) - 1;
    bench::g_tracesLeft = 0;
  }
  // PELLORA_PLAY_BENCH_MARK_US=N: each frame over N us of the game's processor time prints when it ran on
  // the monotonic clock, for `perf report --time START,END` of a `perf record -k CLOCK_MONOTONIC`.
  const char* mark = std::getenv("PELLORA_PLAY_BENCH_MARK_US");
  const double markOverUs = mark != nullptr ? std::atof(mark) : 0.0;
  for (long long i = warmUpFrames; i < totalFrames; ++i) {
    if (i == tracesFrom) {
      const char* traces = std::getenv("PELLORA_ALLOCATION_TRACES");
      bench::g_tracesLeft = traces != nullptr ? std::atoi(traces) : 20;
    }
    // The processor clock and the thread's counts (system calls of about half a microsecond) are read
    // outside the wall-clock interval, so that they add nothing to the wall figures; the bot's processor
    // clock is read inside its own share.
    const int worldBefore = WorldOf(*session);
    const bool coveredBefore = Covered();
    const ThreadCounts countsBefore = ReadThreadCounts();
    const double cpuBefore = ThreadCpuMicros();
    const double botBefore = session->botSeconds();
    const double botCpuBefore = session->botCpuSeconds();
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    session->Frame(dt, error);
    const auto stop = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(stop - start).count();
    const long long allocations = bench::Allocations() - before;
    const double cpuUs = ThreadCpuMicros() - cpuBefore;
    const ThreadCounts countsAfter = ReadThreadCounts();
    const double botUs = (session->botSeconds() - botBefore) * 1e6;
    const double botCpuUs = (session->botCpuSeconds() - botCpuBefore) * 1e6;
    FrameSample sample;
    sample.gameUs = static_cast<float>(us - botUs);
    sample.botUs = static_cast<float>(botUs);
    sample.gameCpuUs = static_cast<float>(std::max(0.0, cpuUs - botCpuUs));
    sample.botCpuUs = static_cast<float>(botCpuUs);
    sample.allocations = static_cast<int>(allocations);
    sample.minorFaults = static_cast<int>(countsAfter.minorFaults - countsBefore.minorFaults);
    sample.waits = static_cast<short>(countsAfter.waits - countsBefore.waits);
    sample.preemptions = static_cast<short>(countsAfter.preemptions - countsBefore.preemptions);
    sample.worldChanged = WorldOf(*session) != worldBefore;
    sample.loading = coveredBefore && Covered();
    samples.push_back(sample);
    if (markOverUs > 0 && sample.gameCpuUs > markOverUs) {
      // The steady clock is the monotonic one: `perf record -k CLOCK_MONOTONIC` samples line up with it.
      const auto clock = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
      };
      std::fprintf(stderr, "slow frame at %.2f s: %.0f us of processor time, monotonic clock %.6f,%.6f\n",
                   static_cast<double>(i) * dt, static_cast<double>(sample.gameCpuUs), clock(start), clock(stop));
    }
  }
  bench::g_tracesLeft = 0;
  g_lastPlay.openTilesAtEnd = OpenTiles(*session);
  if (session->mapManager() != nullptr) g_lastPlay.worldAtEnd = session->mapManager()->GetCurrentWorldID();
  std::fprintf(stderr, "played from %.0f s to %.0f s: %d tiles open at the start, %d at the end (world %d)\n",
               measureFrom, seconds, g_lastPlay.openTilesAtStart, g_lastPlay.openTilesAtEnd, g_lastPlay.worldAtEnd);
  if (const char* worst = std::getenv("PELLORA_PLAY_BENCH_WORST")) {
    const auto n = static_cast<std::size_t>(std::max(0, std::atoi(worst)));
    PrintSlowest(samples, n, warmUpFrames, dt, "processor time", [](const FrameSample& f) { return f.gameCpuUs; });
    PrintSlowest(samples, n, warmUpFrames, dt, "wall-clock time", [](const FrameSample& f) { return f.gameUs; });
  }
  session->Quit();
  session.reset();
  return samples;
}

// Play in a process of its own, as a player's launch is: a game leaves static state behind (the quit
// flag of the managers among others), and a second game in the same process would not play as the first.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::vector<FrameSample> PlayApart(const std::string& contentDir, double measureFrom, double seconds, std::string& error) {
  int fds[2];
  if (::pipe(fds) != 0) {
    error = "no pipe for the game's process";
    return {};
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "the game's process could not start";
    return {};
  }
  if (pid == 0) {
    ::close(fds[0]);
    std::string childError;
    const std::vector<FrameSample> samples = Play(contentDir, measureFrom, seconds, childError);
    const std::uint64_t count = samples.size();
    const std::uint64_t errorLength = childError.size();
    const bool ok = WriteAll(fds[1], &count, sizeof count) && WriteAll(fds[1], &errorLength, sizeof errorLength) &&
                    WriteAll(fds[1], childError.data(), childError.size()) &&
                    WriteAll(fds[1], &g_lastPlay, sizeof g_lastPlay) &&
                    WriteAll(fds[1], samples.data(), samples.size() * sizeof(FrameSample));
    std::fflush(stderr);
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  std::vector<FrameSample> samples;
  std::uint64_t count = 0, errorLength = 0;
  bool ok = ReadAll(fds[0], &count, sizeof count) && ReadAll(fds[0], &errorLength, sizeof errorLength);
  if (ok) {
    error.resize(errorLength);
    ok = ReadAll(fds[0], error.data(), errorLength) && ReadAll(fds[0], &g_lastPlay, sizeof g_lastPlay);
  }
  if (ok) {
    samples.resize(count);
    ok = ReadAll(fds[0], samples.data(), count * sizeof(FrameSample));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (error.empty()) error = "the game's process ended before it reported";
    samples.clear();
  }
  return samples;
}

double LongCaseMinutes() {
  if (const char* minutes = std::getenv("PELLORA_PLAY_BENCH_MINUTES")) {
    const double m = std::atof(minutes);
    if (m > 0) return m;
  }
  return 30;
}

void BM_World0(benchmark::State& state) {
  constexpr double kMinute = 60;
  constexpr int kLastMinute = 50;
  for (auto _ : state) {
    std::string error;
    const std::vector<FrameSample> samples = PlayApart(PELLORA_CONTENT_DIR, kMinute, (kLastMinute + 1) * kMinute, error);
    if (!error.empty()) {
      g_failed = true;
      state.SkipWithError(error.c_str());
      return;
    }
    const auto perMinute = static_cast<std::ptrdiff_t>(samples.size() / kLastMinute);
    auto minute = [&](int m) { return samples.begin() + (m - 1) * perMinute; };
    Figures worstMinute, worstMinuteCpu;
    double worstAllocations = 0;
    for (int m = 1; m <= kLastMinute; ++m) {
      const CaseResult r = Measure("", minute(m), minute(m) + perMinute);
      worstMinute.medianUs = std::max(worstMinute.medianUs, r.game.medianUs);
      worstMinute.meanUs = std::max(worstMinute.meanUs, r.game.meanUs);
      worstMinute.p99Us = std::max(worstMinute.p99Us, r.game.p99Us);
      worstMinute.worstUs = std::max(worstMinute.worstUs, r.game.worstUs);
      worstMinuteCpu.medianUs = std::max(worstMinuteCpu.medianUs, r.gameCpu.medianUs);
      worstMinuteCpu.meanUs = std::max(worstMinuteCpu.meanUs, r.gameCpu.meanUs);
      worstMinuteCpu.p99Us = std::max(worstMinuteCpu.p99Us, r.gameCpu.p99Us);
      worstMinuteCpu.worstUs = std::max(worstMinuteCpu.worstUs, r.gameCpu.worstUs);
      worstAllocations = std::max(worstAllocations, r.allocationsPerFrame);
      if (m == 1 || m == 10 || m == 30 || m == 50)
        Results().push_back(Measure("world0-minute" + std::to_string(m), minute(m), minute(m) + perMinute));
    }
    CaseResult all = Measure("world0-30min", minute(1), minute(31));
    Report(state, all);
    CaseResult worst = Measure("world0-minutes1to50", minute(1), minute(kLastMinute + 1));
    worst.game = worstMinute;
    worst.gameCpu = worstMinuteCpu;
    worst.allocationsPerFrame = worstAllocations;
    Results().push_back(worst);
    // The world changes' loading frames on their own (the world laid out behind the cover among them),
    // and, should a world ever be laid out in a frame of play, those frames and the one after.
    const CaseResult loading = Measure("world0-loading", samples.begin(), samples.end(), true);
    if (loading.frames > 0) Results().push_back(loading);
    std::vector<FrameSample> changes;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (samples[i].loading) continue;
      if (samples[i].worldChanged || (i > 0 && samples[i - 1].worldChanged)) changes.push_back(samples[i]);
    }
    if (!changes.empty()) Results().push_back(Measure("world0-worldchange", changes.begin(), changes.end()));
    state.SetIterationTime(all.game.medianUs * 1e-6);
  }
}

void Stress(benchmark::State& state, bool allOpen, const char* name) {
  // Built once per kind, removed when the program ends.
  static const TempFolder resourcesContent("content-resources");
  static const TempFolder openingContent("content-opening");
  const TempFolder& content = allOpen ? resourcesContent : openingContent;
  if (!fs::exists(content.path() / "worlds")) WriteStressContent(content.path(), allOpen);
  for (auto _ : state) {
    std::string error;
    // The first 20 seconds load the world and are left out: the load has its own benchmark.
    const std::vector<FrameSample> samples =
        PlayApart(content.path().string(), 20.0, 20.0 + LongCaseMinutes() * 60.0, error);
    if (!error.empty()) {
      g_failed = true;
      state.SkipWithError(error.c_str());
      return;
    }
    const CaseResult r = Measure(name, samples.begin(), samples.end());
    Report(state, r);
    state.SetIterationTime(r.game.medianUs * 1e-6);
  }
}

void BM_StressResources(benchmark::State& state) { Stress(state, true, "stress-resources"); }
void BM_StressOpening(benchmark::State& state) { Stress(state, false, "stress-opening"); }

void PrintResults() {
  const std::vector<CaseResult>& results = Results();
  if (results.empty()) return;
  std::printf("\n%-24s %8s %8s %9s %9s %9s %10s %9s %10s %12s %10s %8s %9s %10s %10s\n", "case", "frames", "loading", "median us",
              "mean us", "p99 us", "worst us", "cpu med", "cpu worst", "allocs/frame", "% allocate", "bot med",
              "bot mean", "bot worst", "bot cpu w.");
  for (const CaseResult& r : results) {
    std::printf("%-24s %8zu %8zu %9.2f %9.2f %9.2f %10.1f %9.2f %10.1f %12.3f %10.2f %8.2f %9.2f %10.1f %10.1f\n",
                r.name.c_str(), r.frames, r.loadingFrames, r.game.medianUs, r.game.meanUs, r.game.p99Us,
                r.game.worstUs, r.gameCpu.medianUs, r.gameCpu.worstUs, r.allocationsPerFrame, r.framesAllocatingPct, r.bot.medianUs,
                r.bot.meanUs, r.bot.worstUs, r.botCpu.worstUs);
  }
  std::printf(
      "(microseconds of the game's frame without the bot, on the wall clock, and as \"cpu\" in the thread's\n"
      " processor time: far below the wall clock's worst when the machine took the processor away; the bot's\n"
      " decisions apart, what the game does at once in answer to its presses counted as the game's; \"loading\":\n"
      " the frames a world change's cover hid whole, left out of the figures of play and measured on their own)\n\n");
  for (const CaseResult& r : results) {
    std::printf(
        "{\"name\": \"%s\", \"frames\": %zu, \"loadingFramesLeftOut\": %zu, \"medianUs\": %.3f, \"meanUs\": %.3f, \"p99Us\": %.3f, "
        "\"worstUs\": %.3f, \"cpuMedianUs\": %.3f, \"cpuWorstUs\": %.3f, \"allocationsPerFrame\": %.4f}\n",
        r.name.c_str(), r.frames, r.name.ends_with("-loading") ? 0 : r.loadingFrames, r.game.medianUs, r.game.meanUs,
        r.game.p99Us, r.game.worstUs, r.gameCpu.medianUs, r.gameCpu.worstUs, r.allocationsPerFrame);
    std::printf(
        "{\"name\": \"%s-bot\", \"medianUs\": %.3f, \"meanUs\": %.3f, \"p99Us\": %.3f, \"worstUs\": %.3f, "
        "\"cpuWorstUs\": %.3f}\n",
        r.name.c_str(), r.bot.medianUs, r.bot.meanUs, r.bot.p99Us, r.bot.worstUs, r.botCpu.worstUs);
  }
  std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_World0)->Name("World0Play")->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_StressResources)->Name("StressResourcesPlay")->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_StressOpening)->Name("StressOpeningPlay")->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintResults();
  return g_failed ? 1 : 0;
}
