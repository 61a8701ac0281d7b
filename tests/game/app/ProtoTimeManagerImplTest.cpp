/*
 * Checks the app total, the played total and the level clock, and how the two totals are stored.
 * The manager runs on a host component, so its clocks move only when the runtime advances. It
 * keeps its totals in protoTimeManager_data.data in the temporary folder, and a second manager on
 * the same folder plays the next launch. Expected times carry a small tolerance because they add
 * up frame by frame.
 */
#include "game/app/ProtoTimeManagerImpl.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

using pellora::ProtoTimeManagerImpl;

namespace {

// An empty component is enough, as the manager only needs something in a live scene to run on.
struct Host : engine::Component {};

class ProtoTimeManagerTest : public ::testing::Test {
 protected:
  // The time scale is global, so the 0 set by one test would otherwise carry over into the next.
  ~ProtoTimeManagerTest() override { engine::Time::SetTimeScale(1); }

  testing_support::TempDir dir;
  engine::Runtime runtime;
  // The initializer uses runtime, so this member must stay declared after it.
  Host* host = runtime.CreateScene("s").CreateGameObject("host")->AddComponent<Host>();
};

}  // namespace

TEST_F(ProtoTimeManagerTest, AppTimeCountsUnscaledTimeAndLevelTimeOnlyWhileTracked) {
  ProtoTimeManagerImpl times(host);
  EXPECT_FALSE(times.HasData());
  times.StartTrackingAppTime();
  engine::Time::SetTimeScale(0);  // a paused game still counts
  runtime.Advance(1);
  EXPECT_NEAR(times.TotalAppTime(), 1.0f, 1e-4f);
  EXPECT_EQ(times.TotalPlayedTime(), 0.0f);

  times.StartTrackingLevelTime();
  runtime.Advance(1);
  times.PauseTrackingLevelTime();
  runtime.Advance(1);
  times.ResumeTrackingLevelTime();
  runtime.Advance(0.5);
  // 1 s before the pause and 0.5 s after it. The paused second counts for the app alone: 1 + 1 + 1
  // + 0.5 = 3.5.
  EXPECT_NEAR(times.LevelTime(), 1.5f, 1e-4f);
  EXPECT_NEAR(times.TotalPlayedTime(), 1.5f, 1e-4f);
  EXPECT_NEAR(times.TotalAppTime(), 3.5f, 1e-4f);

  // A new level starts its clock at 0; the totals go on.
  times.StopTrackingLevelTime();
  times.StartTrackingLevelTime();
  EXPECT_EQ(times.LevelTime(), 0.0f);
  runtime.Advance(0.5);
  // 1.5 s from the first level plus 0.5 s from this one.
  EXPECT_NEAR(times.TotalPlayedTime(), 2.0f, 1e-4f);
}

TEST_F(ProtoTimeManagerTest, TotalsAreSavedAndRestoredButNotTheLevelTime) {
  {
    ProtoTimeManagerImpl times(host);
    times.StartTrackingAppTime();
    times.StartTrackingLevelTime();  // saves the zeros
    EXPECT_TRUE(times.HasData());
    runtime.Advance(2);
    times.Save();
  }
  // rfind with position 0 can match only at the very start, so this is a prefix check on the
  // file's text.
  EXPECT_EQ(dir.Read("protoTimeManager_data.data").rfind("{\"total_app_time\":", 0), 0u);

  // A new runtime and host on the same folder stand for the next launch.
  engine::Runtime nextRun;
  Host* nextHost = nextRun.CreateScene("s").CreateGameObject("host")->AddComponent<Host>();
  ProtoTimeManagerImpl restored(nextHost);
  EXPECT_TRUE(restored.HasData());
  EXPECT_NEAR(restored.TotalAppTime(), 2.0f, 1e-4f);
  EXPECT_NEAR(restored.TotalPlayedTime(), 2.0f, 1e-4f);
  EXPECT_EQ(restored.LevelTime(), 0.0f);
  restored.StartTrackingAppTime();
  nextRun.Advance(1);
  EXPECT_NEAR(restored.TotalAppTime(), 3.0f, 1e-4f);
}

TEST_F(ProtoTimeManagerTest, PausingSavesAndResumingDoesNot) {
  // Reads the file and not the manager, so the checks see what was saved and not what is in
  // memory.
  auto savedPlayedTime = [&] {
    return nlohmann::json::parse(dir.Read("protoTimeManager_data.data"))["total_played_time"].get<double>();
  };
  ProtoTimeManagerImpl times(host);
  times.StartTrackingLevelTime();
  runtime.Advance(1);
  times.PauseTrackingLevelTime();
  EXPECT_NEAR(savedPlayedTime(), 1.0, 1e-4);
  times.ResumeTrackingLevelTime();
  runtime.Advance(1);
  // The total in memory is about 2 s by now; the file still holds the value from the pause.
  EXPECT_NEAR(savedPlayedTime(), 1.0, 1e-4);
  times.StopTrackingLevelTime();
  EXPECT_NEAR(savedPlayedTime(), 2.0, 1e-4);
}

TEST_F(ProtoTimeManagerTest, DamagedStoreStartsAtZero) {
  // The text breaks off after the first key, so it cannot be parsed.
  dir.Write("protoTimeManager_data.data", "{\"total_app_time\": ");
  engine::LogCapture log;
  ProtoTimeManagerImpl times(host);
  EXPECT_EQ(times.TotalAppTime(), 0.0f);
  EXPECT_EQ(times.TotalPlayedTime(), 0.0f);
  EXPECT_GE(log.Count(engine::LogType::Error), 1u);
}

TEST_F(ProtoTimeManagerTest, RefusesANullHostAndStopsWithItsHost) {
  EXPECT_THROW(ProtoTimeManagerImpl(nullptr), std::invalid_argument);
  ProtoTimeManagerImpl times(host);
  times.StartTrackingAppTime();
  // The manager outlives its host: its totals can still be read but no longer grow.
  runtime.DestroyImmediate(&host->gameObject());
  runtime.Advance(1);
  EXPECT_EQ(times.TotalAppTime(), 0.0f);
}

// Long-lived installs: frame times added to a float total after days of play run fast (at 2^18 s a
// sixtieth of a second rounds up to a thirty-second) and at 2^19 s stop counting. The totals keep time
// at any size, and the file keeps them as floats.
TEST_F(ProtoTimeManagerTest, TotalsKeepCountingAfterDaysOfPlay) {
  // The starts are 0, 2^18, 2^19 and 2^22 seconds, the last about 48 days.
  for (double start : {0.0, 262144.0, 524288.0, 4194304.0}) {
    SCOPED_TRACE(start);
    // Written before the manager exists, because the constructor is what restores the totals.
    dir.Write("protoTimeManager_data.data", nlohmann::json{{"total_app_time", start}, {"total_played_time", start}}.dump());
    {
      ProtoTimeManagerImpl times(host);
      times.StartTrackingAppTime();
      times.StartTrackingLevelTime();
      runtime.Advance(10);
      // The float read back has a step of 0.5 s at 2^22 s; the growth itself is exact.
      const double step = start / (1 << 23);
      // start / 2^23 is the spacing of floats at these powers of two: 1/32 s at 2^18 and 0.5 s at
      // 2^22. The tolerance thus grows from 0.05 s to 0.55 s.
      EXPECT_NEAR(times.TotalAppTime() - start, 10.0, 0.05 + step);
      EXPECT_NEAR(times.TotalPlayedTime() - start, 10.0, 0.05 + step);
      times.Save();
    }
    const auto saved = nlohmann::json::parse(dir.Read("protoTimeManager_data.data"));
    // A whole number of seconds must not turn into a JSON integer.
    EXPECT_TRUE(saved["total_app_time"].is_number_float());
    EXPECT_NEAR(saved["total_app_time"].get<double>() - start, 10.0, 0.05 + start / (1 << 23));
  }
}
