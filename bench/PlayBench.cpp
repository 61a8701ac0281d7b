// One frame of the game's logic while it is played: world 0 with the bot playing, and a stress world of
// 5,000 tiles, 20,000 resources and some 500 unlock zones with the bot walking it. The game runs as the
// headless runner runs it (no drawing). Reported per repetition: the median frame time, the heap
// allocations of the median frame and on average (counted by a replaced global operator new), and the
// share of frames that allocate at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <vector>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "GameSession.h"
#include "WorldGen.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// A folder of the temporary directory that is removed with its owner, on every way out (a benchmark
// skipped with an error included), so that a run leaves nothing behind.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() / ("pellora-playbench-" + name + "-" + std::to_string(::getpid()))) {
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

// A stress world in the description language of the world tool: 100 x 50 tiles of meadow, four
// resources on each, and a block of 90 tiles open around the spawn so that some 500 zones exist.
std::string StressDescription() {
  std::ostringstream d;
  d << "world 0\nname World0\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\nmap x0=0\n";
  for (int row = 49; row >= 0; --row) {
    std::string line(static_cast<std::size_t>(row % 2), ' ');
    for (int i = 0; i < 100; ++i) line += "F ";
    d << row << " |" << line << "\n";
  }
  d << "resource F ResourceTree 3\nresource F ResourceRock 1\nzones TileUnlockZoneGroup\n";
  d << "spawn 100 24\n";
  for (int row = 20; row <= 28; ++row) {
    for (int i = 45; i < 55; ++i) {
      const int col = 2 * i + (row % 2);
      if (!(col == 100 && row == 24)) d << "open " << col << " " << row << "\n";
    }
  }
  d << "price F 1 Wood:10\nprice F 3 Wood:20 Stone:5\nprice F 6 Wood:40 Stone:10\n";
  return d.str();
}

// The shipped content with world 0 replaced by the stress world, in `content`.
void WriteStressContent(const fs::path& content) {
  fs::copy(PELLORA_CONTENT_DIR, content, fs::copy_options::recursive);
  std::string error;
  auto description = worldgen::Parse(StressDescription(), error);
  if (!description) throw std::runtime_error("stress world: " + error);
  auto built = worldgen::Build(*description, error);
  if (!built) throw std::runtime_error("stress world: " + error);
  std::ofstream(content / "worlds" / "World_0.json") << worldgen::Dump(*built);
}

void PlayFrames(benchmark::State& state, const std::string& contentDir, double warmUpSeconds) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  const TempFolder data("data");
  engine::platform::DataFolder::SetPersistentDataPath(data.path().string());
  pellora::app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 3;
  options.contentDir = contentDir;
  auto session = std::make_unique<pellora::app::GameSession>();
  std::string error;
  if (!session->Start(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double dt = session->runtime().FrameDuration();
  for (double t = 0; t < warmUpSeconds; t += dt) {
    if (!session->Frame(dt, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  // Each frame timed and its allocations counted on its own: the median frame is the steady state, the
  // periodic save (every few seconds) shows in the mean and in the share of frames that allocate.
  std::vector<double> micros;
  std::vector<long long> allocations;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  allocations.reserve(static_cast<std::size_t>(state.max_iterations));
  if (const char* traces = std::getenv("PELLORA_ALLOCATION_TRACES")) bench::g_tracesLeft = std::atoi(traces);
  for (auto _ : state) {
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    session->Frame(dt, error);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    allocations.push_back(bench::Allocations() - before);
  }
  bench::g_tracesLeft = 0;
  if (!micros.empty()) {
    const std::size_t n = micros.size();
    const long long total = std::accumulate(allocations.begin(), allocations.end(), 0LL);
    const auto allocating = std::count_if(allocations.begin(), allocations.end(), [](long long a) { return a > 0; });
    std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(n / 2), micros.end());
    const double median = micros[n / 2];
    std::nth_element(allocations.begin(), allocations.begin() + static_cast<std::ptrdiff_t>(n / 2), allocations.end());
    state.counters["frame_median_us"] = median;
    state.counters["allocs_median"] = static_cast<double>(allocations[n / 2]);
    state.counters["allocs_mean"] = static_cast<double>(total) / static_cast<double>(n);
    state.counters["frames_allocating_pct"] = 100.0 * static_cast<double>(allocating) / static_cast<double>(n);
  }
  session->Quit();
  session.reset();
}

void BM_World0FrameWithTheBot(benchmark::State& state) { PlayFrames(state, PELLORA_CONTENT_DIR, 60.0); }

void BM_StressWorldFrameWithTheBot(benchmark::State& state) {
  // Built once, removed when the program ends.
  static const TempFolder content("content");
  static const bool written = (WriteStressContent(content.path()), true);
  (void)written;
  PlayFrames(state, content.path().string(), 20.0);
}

}  // namespace

BENCHMARK(BM_World0FrameWithTheBot)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StressWorldFrameWithTheBot)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
