#include "HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

namespace pellora::app {

namespace {
// Counts the runs made on a data folder, so that a run shows which saves it continues.
constexpr const char* kRunsKey = "Headless_Runs";
}  // namespace

int RunHeadless(const Options& options, std::ostream& out) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();

  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("Loading", 0);
  (void)scene;

  const int runs = engine::platform::Preferences::GetInt(kRunsKey, 0) + 1;
  engine::platform::Preferences::SetInt(kRunsKey, runs);

  const double frameDuration = runtime.FrameDuration();
  const auto frames = static_cast<long long>(std::llround(options.seconds / frameDuration));
  for (long long i = 0; i < frames; ++i) runtime.Frame(frameDuration);

  runtime.Quit();
  engine::platform::Preferences::Save();
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  // Rounded to the microsecond: the clock adds up frame durations.
  const double simulated = std::round(engine::Time::TimeSinceStart() * 1e6) / 1e6;

  if (options.json) {
    nlohmann::ordered_json summary;
    summary["simulatedSeconds"] = simulated;
    summary["frames"] = engine::Time::FrameCount();
    summary["wallSeconds"] = wall;
    summary["framesPerWallSecond"] = wall > 0 ? static_cast<double>(engine::Time::FrameCount()) / wall : 0.0;
    summary["dataDir"] = engine::platform::DataFolder::PersistentDataPath();
    summary["runs"] = runs;
    out << summary.dump() << '\n';
  } else {
    out << "Pellora (headless): " << simulated << " s simulated in " << engine::Time::FrameCount()
        << " frames, " << wall << " s of wall time\n"
        << "Data folder " << engine::platform::DataFolder::PersistentDataPath() << " (run " << runs << ")\n";
  }
  return 0;
}

}  // namespace pellora::app
