// The trains' share of a frame: a stress world of 600 open tiles carrying 200 train circuits whose trains
// each drag 10 wagons, against the same world without tracks. The game's frame runs as the headless
// runner steps it (no drawing, no bot), timed without the session's own per-frame work. Reported per
// repetition: the median frame time and the heap allocations of the median frame and on average
// (counted by a replaced global operator new).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GameSession.h"
#include "WorldGen.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRows = 20;
constexpr int kCircuitsPerRow = 10;

fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("pellora-trainbench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// 20 rows of 30 meadow tiles, all open; each row carries 10 circuits of 3 tiles, reservoir first and
// station last, each with its own upgrades (10 wagons from the start).
std::string StressDescription(bool withTrains) {
  std::ostringstream d;
  d << "world 0\nname World0\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\nmap x0=0\n";
  for (int row = kRows - 1; row >= 0; --row) {
    std::string line(static_cast<std::size_t>(row % 2), ' ');
    for (int i = 0; i < 3 * kCircuitsPerRow; ++i) line += "F ";
    d << row << " |" << line << "\n";
  }
  d << "spawn 0 0\n";
  for (int row = 0; row < kRows; ++row) {
    for (int i = 0; i < 3 * kCircuitsPerRow; ++i) {
      const int x = 2 * i + (row % 2);
      if (!(x == 0 && row == 0)) d << "open " << x << " " << row << "\n";
    }
  }
  // Every tile is open: no tile is bought, so the world has no price row (worldgen refuses one no tile
  // takes its price from).
  if (!withTrains) return d.str();
  for (int row = 0; row < kRows; ++row) {
    for (int c = 0; c < kCircuitsPerRow; ++c) {
      const std::string name = "S" + std::to_string(row) + "_" + std::to_string(c);
      d << "track " << name << " train PingPong Train Stress_" << name;
      std::string cells[3];
      for (int k = 0; k < 3; ++k) {
        cells[k] = std::to_string(2 * (3 * c + k) + (row % 2)) + "," + std::to_string(row);
        d << " " << cells[k];
      }
      d << "\nhub " << name << " reservoir " << cells[0] << "\nhub " << name << " station " << cells[2] << "\n";
    }
  }
  return d.str();
}

std::string StressUpgrades() {
  std::ostringstream a;
  a << "{\"assets\": [";
  for (int row = 0; row < kRows; ++row) {
    for (int c = 0; c < kCircuitsPerRow; ++c) {
      if (row + c > 0) a << ",";
      a << "{\"type\": \"StationUpgradesSO\", \"name\": \"Stress_S" << row << "_" << c
        << "\", \"m_TrackTrainReward\": {\"m_Currency\": {\"asset\": \"Stone\"}, \"m_BaseAmountPerCar\": 3, "
           "\"m_WaitInSecondsOnLoadPerCar\": 5}, \"m_UpgradeWagons\": {\"m_Values\": [{\"m_Value\": 10}]}}";
    }
  }
  a << "]}";
  return a.str();
}

fs::path StressContent(bool withTrains) {
  const fs::path content = TempFolder(withTrains ? "trains" : "plain");
  fs::copy(PELLORA_CONTENT_DIR, content, fs::copy_options::recursive);
  std::string error;
  auto description = worldgen::Parse(StressDescription(withTrains), error);
  if (!description) throw std::runtime_error("stress world: " + error);
  auto built = worldgen::Build(*description, error);
  if (!built) throw std::runtime_error("stress world: " + error);
  std::ofstream(content / "worlds" / "World_0.json") << worldgen::Dump(*built);
  std::ofstream(content / "stress_stations.json") << StressUpgrades();
  return content;
}

void TrainFrames(benchmark::State& state, bool withTrains) {
  static const fs::path trains = StressContent(true);
  static const fs::path plain = StressContent(false);
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  const fs::path data = TempFolder("data");
  engine::platform::DataFolder::SetPersistentDataPath(data.string());
  pellora::app::Options options;
  options.headless = true;
  options.contentDir = (withTrains ? trains : plain).string();
  auto session = std::make_unique<pellora::app::GameSession>();
  std::string error;
  if (!session->Start(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double dt = session->runtime().FrameDuration();
  // Long enough for every train to have loaded, paid and turned.
  for (double t = 0; t < 40.0; t += dt) {
    if (!session->Frame(dt, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  std::vector<double> micros;
  std::vector<long long> allocations;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  allocations.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    // The game's own frame: the session's per-frame extras (the unattended consent answer, which searches
    // the whole scene) are left out of the measure.
    session->runtime().Frame(dt);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    allocations.push_back(bench::Allocations() - before);
  }
  if (!micros.empty()) {
    const std::size_t n = micros.size();
    const long long total = std::accumulate(allocations.begin(), allocations.end(), 0LL);
    std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(n / 2), micros.end());
    std::nth_element(allocations.begin(), allocations.begin() + static_cast<std::ptrdiff_t>(n / 2), allocations.end());
    state.counters["frame_median_us"] = micros[n / 2];
    state.counters["allocs_median"] = static_cast<double>(allocations[n / 2]);
    state.counters["allocs_mean"] = static_cast<double>(total) / static_cast<double>(n);
  }
  session->Quit();
  session.reset();
  fs::remove_all(data);
}

void BM_StressWorldWith200Trains(benchmark::State& state) { TrainFrames(state, true); }
void BM_StressWorldWithoutTrains(benchmark::State& state) { TrainFrames(state, false); }

}  // namespace

BENCHMARK(BM_StressWorldWith200Trains)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StressWorldWithoutTrains)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
