// The world at scale, loaded as a player's launch loads it: the content folder read from its files (the
// shipped content with world 0 replaced by a world of 5,000 tiles and 20,000 resources), a data folder
// whose save holds 4,900 open tiles with their paid zones, and the game session started and stepped until
// its launcher has laid the world out (parse, build and restore, end to end). Then the saves that follow
// one change in that world (medianUs: what the saving frame pays, the files being written on the writer's
// thread; onDiskMedianUs: until they are on disk). Each case prints its table row and one JSON line:
//   {"name": "load-5000-tiles", "medianMs": …, "worstMs": …, "peakHeapMB": …, "peakRssMB": …, …, "objects": …}
// medianMs is the wall time, cpuMs the main thread's CPU time (steadier on a busy machine); contentMs is
// the session's start (the content read), worldMs the frames until the world stands restored. Peak memory
// is the high-water mark of the live heap during one load (a counting global operator new)
// and the process's resident high-water mark (VmHWM, reset before the first load).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "WorldGen.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Preferences.h"
#include "game/compose/GameContent.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/resources/Resource.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"

// ---- the live heap, counted ----

namespace heap {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
std::atomic<long long> g_allocations{0};
inline void Added(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const long long live = g_live.fetch_add(static_cast<long long>(size), std::memory_order_relaxed) +
                         static_cast<long long>(size);
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}
inline void Removed(void* p) {
  if (p != nullptr) g_live.fetch_sub(static_cast<long long>(::malloc_usable_size(p)), std::memory_order_relaxed);
}
// Starts a new high-water mark from what is live now.
inline void ResetPeak() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }
inline double PeakMB() { return static_cast<double>(g_peak.load()) / (1024.0 * 1024.0); }
inline double LiveMB() { return static_cast<double>(g_live.load()) / (1024.0 * 1024.0); }
}  // namespace heap

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    heap::Added(::malloc_usable_size(p));
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
    heap::Added(::malloc_usable_size(p));
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept {
  heap::Removed(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { operator delete(p); }

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kColumns = 100;
constexpr int kRows = 50;  // 5,000 tiles
constexpr int kOpenTiles = 4900;
constexpr std::pair<int, int> kSpawn{100, 24};

// ---- resident memory ----

// The resident high-water mark of the process, in MB (0 when /proc cannot tell).
double PeakRssMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}
// Gives freed memory back and restarts the resident high-water mark from what is resident now.
void ResetPeakRss() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// ---- the files of the fixture ----

class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() / ("pellora-worldbench-" + name + "-" + std::to_string(::getpid()))) {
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

// 100 x 50 tiles of forest, three trees and a rock on each (20,000 resources), the zones of every tile,
// entry prices rising with the rings from the spawn.
std::string StressDescription() {
  std::ostringstream d;
  d << "world 0\nname World0\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\nmap x0=0\n";
  for (int row = kRows - 1; row >= 0; --row) {
    std::string line(static_cast<std::size_t>(row % 2), ' ');
    for (int i = 0; i < kColumns; ++i) line += "F ";
    d << row << " |" << line << "\n";
  }
  d << "resource F ResourceTree 3\nresource F ResourceRock 1\nzones TileUnlockZoneGroup\n";
  d << "spawn " << kSpawn.first << " " << kSpawn.second << "\n";
  d << "price F 1 Wood:10\nprice F 3 Wood:20 Stone:5\nprice F 6 Wood:40 Stone:10\n";
  return d.str();
}

// Steps between two cells of the doubled-column grid.
int HexDistance(std::pair<int, int> a, std::pair<int, int> b) {
  const int dx = std::abs(a.first - b.first);
  const int dy = std::abs(a.second - b.second);
  return dy + std::max(0, (dx - dy) / 2);
}

// The save of a player who opened the 4,900 tiles nearest the spawn by paying their zones, as the game
// writes it: each open tile's key, and each paid zone's amounts and targets (a zone is paid when the tile
// it leads to is open), then the tile last interacted with.
std::string SavedWorld(const nlohmann::ordered_json& world) {
  struct UnlockSide {
    int direction;
    std::vector<std::pair<std::string, double>> prices;
  };
  std::map<std::pair<int, int>, std::vector<UnlockSide>> tiles;
  static const std::map<std::string, int> kDirections = {{"TOP_LEFT", 0}, {"TOP_RIGHT", 1}, {"LEFT", 2},
                                                         {"RIGHT", 3},    {"BOTTOM_LEFT", 4}, {"BOTTOM_RIGHT", 5}};
  auto walk = [&](const auto& self, const nlohmann::ordered_json& node) -> void {
    if (auto comps = node.find("components"); comps != node.end()) {
      for (const auto& c : *comps) {
        if (c.value("type", "") != "TileHexa") continue;
        const std::string name = node.value("name", "");  // Tile_X_Y
        const auto second = name.find('_', 5);
        const std::pair<int, int> cell{std::stoi(name.substr(5, second - 5)), std::stoi(name.substr(second + 1))};
        auto& sides = tiles[cell];
        for (const auto& data : c["m_UnlockDatas"]) {
          UnlockSide side{kDirections.at(data["m_Direction"].get<std::string>()), {}};
          for (const auto& objective : data["m_CurrencyObjectives"]) {
            side.prices.emplace_back(objective["currency"]["asset"].get<std::string>(),
                                     objective["amount"].get<double>());
          }
          sides.push_back(std::move(side));
        }
      }
    }
    if (auto kids = node.find("children"); kids != node.end()) {
      for (const auto& child : *kids) self(self, child);
    }
  };
  walk(walk, world["templates"][0]);

  std::vector<std::pair<int, int>> order;
  for (const auto& [cell, sides] : tiles) order.push_back(cell);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return HexDistance(a, kSpawn) < HexDistance(b, kSpawn);
  });
  order.resize(std::min<std::size_t>(order.size(), kOpenTiles));
  const std::set<std::pair<int, int>> open(order.begin(), order.end());
  static const std::pair<int, int> kOffsets[] = {{-1, 1}, {1, 1}, {-2, 0}, {2, 0}, {-1, -1}, {1, -1}};

  std::string out = "{";
  auto member = [&out](const std::string& key, const std::string& value) {
    if (out.size() > 1) out += ',';
    out += "\"" + key + "\":" + value;
  };
  for (const auto& cell : order) {
    if (cell != kSpawn) member("TILE_" + std::to_string(cell.first) + "_" + std::to_string(cell.second) + "_0", "true");
  }
  for (const auto& cell : order) {
    for (const UnlockSide& side : tiles[cell]) {
      const auto& offset = kOffsets[side.direction];
      if (open.count({cell.first + offset.first, cell.second + offset.second}) == 0) continue;
      for (const auto& [currency, amount] : side.prices) {
        const std::string key = "TILE_" + std::to_string(cell.first) + "_" + std::to_string(cell.second) + "_" +
                                std::to_string(side.direction) + "_" + currency;
        const std::string value = Json(amount).dump();
        member(key, value);
        member(key + "_Objective", value);
      }
    }
  }
  member("Last_Interacted_Tile",
         "\"" + std::to_string(kSpawn.first) + "_" + std::to_string(kSpawn.second) + "_0\"");
  return out + "}";
}

// The content folder and the saved data folder, written once per program.
struct Fixture {
  TempFolder content{"content"};
  TempFolder save{"save"};
  TempFolder data{"data"};  // the data folder a load plays in: a fresh copy of `save` each time

  Fixture() {
    fs::copy(PELLORA_CONTENT_DIR, content.path(), fs::copy_options::recursive);
    std::string error;
    auto description = worldgen::Parse(StressDescription(), error);
    if (!description) throw std::runtime_error("stress world: " + error);
    auto built = worldgen::Build(*description, error);
    if (!built) throw std::runtime_error("stress world: " + error);
    std::ofstream(content.path() / "worlds" / "World_0.json") << worldgen::Dump(*built);
    std::ofstream(save.path() / "World_0.data") << SavedWorld(*built);
    std::ofstream(save.path() / "CurrentWorld.data") << "{\"CurrentWorld\":0}";
  }

  void FreshData() const {
    fs::remove_all(data.path());
    fs::copy(save.path(), data.path(), fs::copy_options::recursive);
  }
};

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

// CPU time of the calling thread, in ms: steadier than the wall clock on a machine shared with builds.
double ThreadCpuMs() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Launched {
  std::unique_ptr<pellora::app::GameSession> session;
  double cpuMs = 0;     // the main thread's CPU time over both
  double startMs = 0;   // the content read and the loading scene built
  double launchMs = 0;  // then the frames until the world is laid out and restored
  int frames = 0;
};

// A player's launch on the fixture: the session started from the content folder and stepped until the
// launcher has laid out the current world. Null (with `error`) when the game does not get there.
Launched Launch(const Fixture& fixture, std::string& error) {
  using Clock = std::chrono::steady_clock;
  Launched out;
  engine::platform::DataFolder::SetPersistentDataPath(fixture.data.path().string());
  engine::platform::Preferences::Reload();
  pellora::app::Options options;
  options.headless = true;
  options.contentDir = fixture.content.path().string();
  const auto start = Clock::now();
  const double cpuStart = ThreadCpuMs();
  out.session = std::make_unique<pellora::app::GameSession>();
  if (!out.session->Start(options, error)) {
    out.session.reset();
    return out;
  }
  const auto started = Clock::now();
  const double dt = out.session->runtime().FrameDuration();
  while (!out.session->launched() && out.frames < 600) {
    if (!out.session->Frame(dt, error)) {
      out.session.reset();
      return out;
    }
    ++out.frames;
  }
  const auto end = Clock::now();
  out.cpuMs = ThreadCpuMs() - cpuStart;
  if (!out.session->launched()) {
    error = "the game did not lay out its world in 600 frames";
    out.session.reset();
    return out;
  }
  out.startMs = std::chrono::duration<double, std::milli>(started - start).count();
  out.launchMs = std::chrono::duration<double, std::milli>(end - started).count();
  return out;
}

int UnlockedTiles(const pellora::app::GameSession& session) {
  int unlocked = 0;
  if (const pellora::Map* map = session.mapManager()->CurrentMap()) {
    for (const pellora::Tile* tile : map->RegisteredTiles()) unlocked += tile->IsUnlocked() ? 1 : 0;
  }
  return unlocked;
}

// The objects and components of the loaded map, and its resources.
struct MapCensus {
  long objects = 0;
  long components = 0;
  long resources = 0;
};

void Count(const engine::GameObject& object, MapCensus& census) {
  ++census.objects;
  census.components += static_cast<long>(object.components().size());
  if (object.GetComponent<pellora::Resource>() != nullptr) ++census.resources;
  for (const auto& child : object.children()) Count(*child, census);
}

MapCensus CountMap(const pellora::app::GameSession& session) {
  MapCensus census;
  if (const pellora::Map* map = session.mapManager()->CurrentMap()) Count(map->gameObject(), census);
  return census;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_Load5000TilesFromFiles(benchmark::State& state) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  const Fixture& fixture = TheFixture();
  std::vector<double> wall, cpu, start, launch, heapPeaks;
  double rssPeak = 0;
  int unlocked = 0;
  MapCensus census;
  bool first = true;
  for (auto _ : state) {
    state.PauseTiming();
    fixture.FreshData();
    if (first) ResetPeakRss();
    heap::ResetPeak();
    state.ResumeTiming();

    std::string error;
    Launched launched = Launch(fixture, error);

    state.PauseTiming();
    if (!launched.session) {
      state.SkipWithError(error.c_str());
      return;
    }
    heapPeaks.push_back(heap::PeakMB() - 0.0);
    if (first) rssPeak = PeakRssMB();
    first = false;
    start.push_back(launched.startMs);
    launch.push_back(launched.launchMs);
    wall.push_back(launched.startMs + launched.launchMs);
    cpu.push_back(launched.cpuMs);
    unlocked = UnlockedTiles(*launched.session);
    census = CountMap(*launched.session);
    launched.session.reset();
    state.ResumeTiming();
  }
  const double worst = wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end());
  const double heapPeak = heapPeaks.empty() ? 0 : *std::max_element(heapPeaks.begin(), heapPeaks.end());
  state.counters["unlocked"] = unlocked;
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["start_ms"] = Median(start);
  state.counters["launch_ms"] = Median(launch);
  state.counters["peak_heap_MB"] = heapPeak;
  state.counters["peak_rss_MB"] = rssPeak;
  std::printf(
      "{\"name\": \"load-5000-tiles\", \"medianMs\": %.1f, \"worstMs\": %.1f, \"cpuMs\": %.1f, \"contentMs\": %.1f, "
      "\"worldMs\": %.1f, \"peakHeapMB\": %.1f, \"peakRssMB\": %.1f, \"tiles\": %d, \"tilesOpen\": %d, "
      "\"objects\": %ld, \"components\": %ld, \"resources\": %ld}\n",
      Median(wall), worst, Median(cpu), Median(start), Median(launch), heapPeak, rssPeak, kColumns * kRows, unlocked,
      census.objects, census.components, census.resources);
  std::fflush(stdout);
}
BENCHMARK(BM_Load5000TilesFromFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

// The world's content file alone, read into a database with the game's types (the part of contentMs
// that grows with the world): JSON line `content-5000-tiles`, with the heap the database keeps (keptMB)
// and its high-water mark while reading (peakHeapMB).
void BM_WorldContent(benchmark::State& state) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  const Fixture& fixture = TheFixture();
  const std::string file = (fixture.content.path() / "worlds" / "World_0.json").string();
  engine::content::TypeRegistry registry;
  pellora::GameContent::Register(registry);
  std::vector<double> wall;
  double keptMB = 0, peakMB = 0;
  for (auto _ : state) {
    const double before = heap::LiveMB();
    heap::ResetPeak();
    auto database = std::make_unique<engine::content::ContentDatabase>(registry);
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    if (!database->LoadFile(file, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    keptMB = heap::LiveMB() - before;
    peakMB = heap::PeakMB() - before;
    database.reset();
    state.ResumeTiming();
  }
  std::printf("{\"name\": \"content-5000-tiles\", \"medianMs\": %.1f, \"keptMB\": %.1f, \"peakHeapMB\": %.1f}\n",
              Median(wall), keptMB, peakMB);
  std::fflush(stdout);
}
BENCHMARK(BM_WorldContent)->Unit(benchmark::kMillisecond)->Iterations(10);

// The periodic save of the loaded world after one change, and when nothing changed.
void SaveCase(benchmark::State& state, const char* name, bool changeTile, bool changeCurrency) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  const Fixture& fixture = TheFixture();
  fixture.FreshData();
  std::string error;
  Launched launched = Launch(fixture, error);
  if (!launched.session) {
    state.SkipWithError(error.c_str());
    return;
  }
  const engine::di::Container& container = *launched.session->gameContainer();
  auto& data = container.Resolve<pellora::GameDataManager>();
  auto& currencies = container.Resolve<pellora::CurrencyManager>();
  auto save = [&] {
    data.Save();
    currencies.Save();
    engine::platform::Preferences::Save();
  };
  save();
  pellora::CurrencySOImpl* wood = currencies.Currencies().front();
  pellora::KeyValueJsonStore* store = data.GetWorldData();
  float amount = 0;
  bool flag = false;
  std::vector<double> micros, writes;
  long long allocations = 0;
  for (auto _ : state) {
    if (changeCurrency) wood->SetCurrency(amount += 1);  // a harvest
    if (changeTile) store->SetBool("Bench_Change", flag = !flag);  // one key of the big world store
    const long long before = heap::g_allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    save();  // what the frame of a periodic save pays
    const auto t1 = std::chrono::steady_clock::now();
    allocations += heap::g_allocations.load() - before;
    // The files reach the disk on the writer's thread before the next save, as in play (5 s apart).
    engine::platform::FileWriter::Drain();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    writes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  const double perSave = micros.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(micros.size());
  state.counters["allocs_per_save"] = perSave;
  std::printf(
      "{\"name\": \"%s\", \"medianUs\": %.1f, \"worstUs\": %.1f, \"onDiskMedianUs\": %.1f, \"allocationsPerSave\": %.2f}\n",
      name, Median(micros), micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end()), Median(writes),
      perSave);
  std::fflush(stdout);
  launched.session.reset();
}

void BM_SaveAfterOneHarvest(benchmark::State& state) { SaveCase(state, "save-after-harvest", false, true); }
void BM_SaveAfterOneWorldChange(benchmark::State& state) { SaveCase(state, "save-after-world-change", true, false); }
void BM_IdleSave(benchmark::State& state) { SaveCase(state, "save-idle", false, false); }
BENCHMARK(BM_SaveAfterOneHarvest)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SaveAfterOneWorldChange)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_IdleSave)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
