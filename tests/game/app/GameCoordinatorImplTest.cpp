/*
 * Drives a coordinator through launch, level play and the tracking request, and compares what
 * comes out: status and life-cycle callbacks, log lines, progression entries in the analytics SDK,
 * and the events and pings received by a local HTTP server. Callbacks, logs and progression
 * entries can be read straight after a call. Network traffic arrives later, so tests wait with
 * RunUntil before they look at it. Device changes must come before Config(), which builds from the
 * device's current state.
 */
#include "game/app/GameCoordinatorImpl.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/SocialSdk.h"
#include "game/app/ProtoTimeManagerImpl.h"
#include "game/app/RecordingEventSender.h"
#include "game/kits/events/EventKitFixture.h"
#include "game/kits/events/MarketDistributionBehaviour.h"

using namespace pellora;
using engine::platform::ProgressionStatus;
using nlohmann::json;

namespace {

// The whole analytics stack of the loading scene against the local collector.
class GameCoordinatorTest : public testing_support::EventKitFixture {
 protected:
  // Development and production get different addresses, so traffic sent to the wrong one would not
  // reach the test server and the waits below would fail.
  std::shared_ptr<const EventKitConfig> Config() {
    market.Init(&device);
    DeploymentSettings deployment;
    deployment.eventUrlDevelopment = server.Url("/ev");
    deployment.pingUrlDevelopment = server.Url("/ping");
    deployment.eventUrlProduction = "http://127.0.0.1:1/ev";  // never used by a development build
    deployment.pingUrlProduction = "http://127.0.0.1:1/ping";
    deployment.appKeyAndroid = kAppKey;
    deployment.appKeyIos = kAppKey;
    deployment.attributionKey = kAttributionKey;
    return EventKitConfig::GetPrototypeConfig(host, &device, &market, "pellora-test", "0000000001",
                                              deployment);
  }

  // Events of every batch that reached the collector, in order.
  std::vector<json> AllEvents() const {
    // Flattens the batches, so a test can count events without depending on how they were grouped
    // for sending.
    std::vector<json> events;
    for (const json& batch : Batches()) {
      for (const json& e : batch) events.push_back(e);
    }
    return events;
  }
  // Finds the first event of the type. Its value is a string that itself holds JSON, hence the
  // second parse. Without a match the result is a JSON null, which callers must rule out before
  // reading members.
  static json ValueOf(const std::vector<json>& events, const std::string& type) {
    for (const json& e : events) {
      if (e["event_type"] == type) return json::parse(std::string(e["value"]));
    }
    return nullptr;
  }

  MarketDistributionBehaviour market;
  // The host and device come from the base fixture, which is constructed before these members, so
  // both pointers are ready here.
  ProtoTimeManagerImpl times{host};
  EventSender sender{host, &device};
};

}  // namespace

TEST_F(GameCoordinatorTest, InitGoesLoadingThenReadyAndReportsTheLaunch) {
  GameCoordinatorImpl coordinator(&times, &sender, Config());
  std::vector<GameCoordinatorInitializationStatus> statuses;
  std::vector<GameCoordinatorInitializationStatus> storedFirst;
  // Records the reported status together with what GetStatus returns at that moment. The two lists
  // can match only if the new status is stored before subscribers are told.
  coordinator.SubscribeOnStatusChanged([&](GameCoordinatorInitializationStatus s) {
    statuses.push_back(s);
    storedFirst.push_back(coordinator.GetStatus());
  });
  engine::LogCapture log;
  EXPECT_EQ(coordinator.GetStatus(), GameCoordinatorInitializationStatus::Idle);
  coordinator.Init();
  // No time is advanced between Init and this check, so both changes have to happen within the
  // call.
  EXPECT_EQ(statuses,
            (std::vector<GameCoordinatorInitializationStatus>{GameCoordinatorInitializationStatus::Loading,
                                                              GameCoordinatorInitializationStatus::Ready}));
  EXPECT_EQ(storedFirst, statuses);
  EXPECT_TRUE(sender.IsInitialized());
  EXPECT_EQ(runtime.System<engine::platform::AnalyticsSdk>().InitializeCount(), 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Info,
                           "<color=#28CB29FF>[Zorvik][Session] Session starts pinging</color>"));
  // The log hides the app key, while the event sent to the collector, checked below, carries it in
  // full.
  EXPECT_TRUE(
      log.Contains(engine::LogType::Info,
                   "application_start = app_key : <redacted>, total_app_time : 0, total_played_time : 0"));

  coordinator.StartLevel(0);
  runtime.Advance(0.5);  // app time runs from Init, played time from the level's start
  // Waits for a batch to arrive and for a ping to be answered; either may come first, so both are
  // needed before reading the server's data.
  ASSERT_TRUE(RunUntil([&] { return BatchCount() >= 1 && AnsweredCount("/ping") >= 1; }));

  const std::vector<json> events = AllEvents();
  // An assert, because the next lines index the list and must not run on a shorter one.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0]["event_type"], "application_start");
  EXPECT_EQ(events[1]["event_type"], "start_level");
  // Compared as raw text: parsing into nlohmann::json would sort the keys and lose the order in
  // which they were written.
  const std::string raw = Batches()[0][0]["value"];
  EXPECT_EQ(raw, R"({"app_key":"pellora-test","total_app_time":0.0,"total_played_time":0.0})");
  // The level started before the clock was advanced by 0.5 s, so both totals are still 0.0
  // although the batch is sent later.
  EXPECT_EQ(std::string(Batches()[0][1]["value"]),
            R"({"app_key":"pellora-test","levelId":0,"total_app_time":0.0,"total_played_time":0.0})");

  // Only the level start makes a progression entry; application_start makes none.
  EXPECT_EQ(runtime.System<engine::platform::AnalyticsSdk>().ProgressionEvents().size(), 1u);
  EXPECT_EQ(runtime.System<engine::platform::AnalyticsSdk>().ProgressionEvents()[0].progression,
            "Level_00000");
  EXPECT_EQ(runtime.System<engine::platform::AnalyticsSdk>().ProgressionEvents()[0].status,
            ProgressionStatus::Start);

  const auto ping = server.Requests();
  // Guards the loop: with no ping among the requests the header checks would be skipped and the
  // test would pass without testing anything.
  bool sawPing = false;
  for (const auto& r : ping) {
    if (r.path != "/ping") continue;
    sawPing = true;
    EXPECT_EQ(r.headers.find("X-Server-App-Key")->second, "pellora");
    EXPECT_EQ(r.headers.find("X-Installation-Id")->second, dir.Read("installation_id.dat"));
  }
  EXPECT_TRUE(sawPing);
  EXPECT_GT(times.TotalAppTime(), 0.0f);
}

// Plays level 3 with a pause in the middle and loses it, then starts and ends level 4 with an
// undefined result.
TEST_F(GameCoordinatorTest, LevelLifecycleReportsEachChangeWithItsEvent) {
  GameCoordinatorImpl coordinator(&times, &sender, Config());
  std::vector<GameCoordinatorLifeCycle> changes;
  coordinator.SubscribeOnGameLifeCycleChanged([&](GameCoordinatorLifeCycle c) { changes.push_back(c); });
  coordinator.Init();
  engine::LogCapture log;

  coordinator.StartLevel(3);
  runtime.Advance(1);
  coordinator.PauseLevel();
  runtime.Advance(1);
  coordinator.ResumeLevel();
  runtime.Advance(1);
  coordinator.EndLevel(GameReport{3, 120.0f, GameResultState::Lose});
  coordinator.StartLevel(4);
  coordinator.EndLevel(GameReport{4, 0.0f, GameResultState::Undefined});

  using L = GameCoordinatorLifeCycle;
  // Resuming reports LevelStarted again, so the six calls give six changes but only three distinct
  // states.
  EXPECT_EQ(changes, (std::vector<L>{L::LevelStarted, L::LevelPaused, L::LevelStarted, L::LevelEnd,
                                     L::LevelStarted, L::LevelEnd}));
  EXPECT_EQ(coordinator.GetLifeCycle(), L::LevelEnd);
  EXPECT_TRUE(
      log.Contains(engine::LogType::Info, "<color=#FF9337FF>[Zorvik][GameCoordinator] pause_level</color>"));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "[Zorvik][GameCoordinator] resume_level"));
  EXPECT_TRUE(
      log.Contains(engine::LogType::Info, "end_level = app_key : <redacted>, levelId : 3, win : False, "));

  const auto& progression = runtime.System<engine::platform::AnalyticsSdk>().ProgressionEvents();
  // Two starts and two ends make four; pause and resume add none. Index 1 is the end of level 3
  // and index 3 the end of level 4.
  ASSERT_EQ(progression.size(), 4u);
  EXPECT_EQ(progression[1].status, ProgressionStatus::Fail);
  EXPECT_EQ(progression[1].progression, "Level_00003");
  EXPECT_EQ(progression[3].status, ProgressionStatus::Undefined);

  // Five events are application_start plus a start and an end for each of the two levels.
  ASSERT_TRUE(RunUntil([&] { return AllEvents().size() >= 5; }));
  const std::vector<json> events = AllEvents();
  // Takes the first end_level, which belongs to level 3.
  const json end = ValueOf(events, "end_level");
  ASSERT_TRUE(end.is_object());
  std::vector<std::string> keys;
  // Fetches the same event's unparsed text, since the order of its keys can be checked only there.
  const std::string raw = [&] {
    for (const json& e : events) {
      if (e["event_type"] == "end_level") return std::string(e["value"]);
    }
    return std::string();
  }();
  EXPECT_EQ(raw.rfind(R"({"app_key":"pellora-test","levelId":3,"win":false,"total_app_time":)", 0), 0u)
      << raw;
  EXPECT_LT(raw.find("\"total_played_time\""), raw.find("\"level_time\""));
  // One second before the pause and one after it give 2.0. The 120.0f in the report does not
  // appear here, so the level time comes from the time manager. The total is also 2.0, as this is
  // the first level played.
  EXPECT_NEAR(end["level_time"].get<double>(), 2.0, 1e-3);  // the paused second does not count
  EXPECT_NEAR(end["total_played_time"].get<double>(), 2.0, 1e-3);
}

TEST_F(GameCoordinatorTest, AndroidNeverSetsAdvertiserTracking) {
  GameCoordinatorImpl coordinator(&times, &sender, Config());
  coordinator.Init();
  // Lets time pass so that a delayed tracking call would also be caught by the empty check.
  runtime.Advance(0.1);
  EXPECT_TRUE(coordinator.IsFBInitialized());
  EXPECT_FALSE(coordinator.IsTrackingTransparencyRequested());
  EXPECT_TRUE(runtime.System<engine::platform::SocialSdk>().AdvertiserTrackingCalls().empty());
}

TEST_F(GameCoordinatorTest, IosSetsAdvertiserTrackingOnceBothAnswersCame) {
  // Set before Config() is called, so the configuration is built for iOS.
  device.deviceTarget = DeviceTarget::Ios;
  device.runtimeType = RuntimeType::Editor;  // accepted with the Google store, like the editor
  testing_support::RecordingEventSender recording;
  GameCoordinatorImpl coordinator(&times, &recording, Config());
  coordinator.Init();
  // Straight after Init the request has been made but no call has gone out; it appears only after
  // time advances, once and with true.
  EXPECT_TRUE(coordinator.IsTrackingTransparencyRequested());
  EXPECT_TRUE(runtime.System<engine::platform::SocialSdk>().AdvertiserTrackingCalls().empty());
  runtime.Advance(0.1);
  // Below the system version that asks, tracking is enabled.
  EXPECT_EQ(runtime.System<engine::platform::SocialSdk>().AdvertiserTrackingCalls(), std::vector<bool>{true});
}

TEST_F(GameCoordinatorTest, RefusesMissingServicesAndFormatsLevelNames) {
  EXPECT_THROW(GameCoordinatorImpl(nullptr, &sender, Config()), std::invalid_argument);
  EXPECT_THROW(GameCoordinatorImpl(&times, nullptr, Config()), std::invalid_argument);
  EXPECT_THROW(GameCoordinatorImpl(&times, &sender, nullptr), std::invalid_argument);
  // The number is padded with zeros to five digits. A longer one such as 123456 is kept whole, and
  // a minus sign is not counted in the width, so -3 becomes "-00003".
  EXPECT_EQ(GameCoordinatorImpl::LevelName(0), "Level_00000");
  EXPECT_EQ(GameCoordinatorImpl::LevelName(42), "Level_00042");
  EXPECT_EQ(GameCoordinatorImpl::LevelName(123456), "Level_123456");
  EXPECT_EQ(GameCoordinatorImpl::LevelName(-3), "Level_-00003");
}
