/*
 * Checks the exact JSON text that the event manager hands to its sender. Time and world id come
 * from stubs with fixed values and the version from the application info, so the whole string can
 * be predicted. A recording sender keeps the type and value of what was sent, and no network is
 * involved. The first installed version is kept in the preferences, which is why one test creates
 * two managers with a reload between them.
 */
#include "game/app/GameEventManager.h"
#include "game/kits/events/Event.h"

#include <limits>
#include <gtest/gtest.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/app/RecordingEventSender.h"
#include "game/kits/events/FakeDeviceManager.h"
#include "game/kits/events/MarketDistributionBehaviour.h"
#include "support/TempDir.h"

using namespace pellora;

namespace {

struct Host : engine::Component {};

// Reports a constant app time and ignores the tracking calls, so total_app_time is 1.5 in the
// expected strings however long a test takes.
struct FixedTimes : IProtoTimeManager {
  float appTime = 1.5f;
  float TotalAppTime() const override { return appTime; }
  float TotalPlayedTime() const override { return 0; }
  float LevelTime() const override { return 0; }
  void Save() override {}
  bool HasData() const override { return false; }
  void StartTrackingAppTime() override {}
  void StartTrackingLevelTime() override {}
  void StopTrackingLevelTime() override {}
  void PauseTrackingLevelTime() override {}
  void ResumeTrackingLevelTime() override {}
};

// Supplies the world_id of 2 found in the expected text.
struct FixedWorld : ICurrentWorldIdProvider {
  std::int32_t world = 2;
  std::int32_t GetCurrentWorldID() const override { return world; }
};

class GameEventManagerTest : public ::testing::Test {
 protected:
  // The version is set before any test creates a manager, so "1.2.0" is the first one recorded.
  GameEventManagerTest() {
    SetVersion("1.2.0");
    market.Init(&device);
    DeploymentSettings deployment;
    deployment.appKeyAndroid = "android-key";
    deployment.eventUrlDevelopment = "http://127.0.0.1:1/ev";
    config =
        EventKitConfig::GetPrototypeConfig(host, &device, &market, "pellora-test", "0000000001", deployment);
  }
  // The application info is shared by the whole process; without the reset the version set here
  // would leak into later tests.
  ~GameEventManagerTest() override { engine::platform::Application::ResetInfo(); }

  // Starts from the desktop info and replaces only the version, leaving the other fields at their
  // usual values.
  static void SetVersion(const std::string& version) {
    engine::platform::ApplicationInfo info = engine::platform::Application::DesktopInfo();
    info.version = version;
    engine::platform::Application::SetInfo(info);
  }

  // Declared first and so destroyed last: the folder outlives the runtime and the other members.
  testing_support::TempDir dir;
  engine::Runtime runtime;
  Host* host = runtime.CreateScene("s").CreateGameObject("host")->AddComponent<Host>();
  testing_support::FakeDeviceManager device;
  MarketDistributionBehaviour market;
  std::shared_ptr<const EventKitConfig> config;
  FixedTimes times;
  testing_support::RecordingEventSender sender;
  FixedWorld world;
};

}  // namespace

TEST_F(GameEventManagerTest, CommonPropertiesComeFirstInOrder) {
  GameEventManager events(&times, &sender, config, &world);
  events.TrackEvent("hit_first_resource", {});
  events.TrackEvent("rewarded_shown", {{"count", 1}, {"origin", "shop"}});
  // The tag joins both coordinates with an underscore and keeps the sign: 3 and -2 give "3_-2".
  events.TrackEvent("unlock_tile", {{"position_tag", GameEventManager::PositionTag(3, -2)}});
  // A float must be written in its short form: widened to double, 0.1f would print as
  // 0.10000000149011612.
  events.TrackEvent("custom", {{"ratio", 0.1f}, {"win", true}});

  ASSERT_EQ(sender.sent.size(), 4u);
  EXPECT_EQ(sender.sent[0].type, "hit_first_resource");
  // Left without its closing brace, so each expectation can append its own properties and then
  // close the object.
  const std::string common =
      R"({"app_key":"pellora-test","first_install_version":"1.2.0","total_app_time":1.5,"world_id":2)";
  EXPECT_EQ(sender.sent[0].value, common + "}");
  EXPECT_EQ(sender.sent[1].value, common + R"(,"count":1,"origin":"shop"})");
  EXPECT_EQ(sender.sent[2].value, common + R"(,"position_tag":"3_-2"})");
  EXPECT_EQ(sender.sent[3].value, common + R"(,"ratio":0.1,"win":true})");
}

TEST_F(GameEventManagerTest, FirstInstallVersionSurvivesAnUpdate) {
  {
    GameEventManager events(&times, &sender, config, &world);
    events.TrackEvent("e");
  }
  // Read from the file itself, to prove that the version was saved and not just held in memory.
  EXPECT_NE(dir.Read("preferences.json").find("\"first_install_version\":\"1.2.0\""), std::string::npos);

  SetVersion("1.3.0");
  // Drops the values in memory and reads the file again, as a new launch would. The manager
  // created next runs as 1.3.0 but must still report 1.2.0.
  engine::platform::Preferences::Reload();
  GameEventManager updated(&times, &sender, config, &world);
  updated.TrackEvent("e");
  EXPECT_NE(sender.sent.back().value.find("\"first_install_version\":\"1.2.0\""), std::string::npos);
  EXPECT_EQ(updated.GetFirstInstallVersion(), "1.2.0");
}

// The value is written as text: it must be what the JSON library makes of the same object.
TEST_F(GameEventManagerTest, TheValueIsTheLibrarysDumpOfItsObject) {
  GameEventManager events(&times, &sender, config, &world);
  // Picks values that are easy to write wrongly: a quote, a backslash, a control character,
  // non-ASCII letters, a byte that is not valid UTF-8, the smallest 32-bit integer, a large float
  // and NaN. The integer is written as a subtraction because 2147483648 does not fit an int.
  const EventProperties properties = {{"text", std::string(R"(quote " back \ ctl)") + "\x01 Ünï \xff"},
                                      {"count", std::int32_t{-2147483647 - 1}},
                                      {"ratio", 0.3f},
                                      {"big", 1e20f},
                                      {"nan", std::numeric_limits<float>::quiet_NaN()},
                                      {"no", false}};
  events.TrackEvent("odd", properties);
  ASSERT_EQ(sender.sent.size(), 1u);
  // ordered_json keeps insertion order, so the four common properties have to be added first and
  // in this sequence.
  nlohmann::ordered_json expected = nlohmann::ordered_json::object();
  expected["app_key"] = config->PrototypeKey;
  expected["first_install_version"] = events.GetFirstInstallVersion();
  expected["total_app_time"] = FloatToJson(times.TotalAppTime());
  expected["world_id"] = world.world;
  for (const auto& [name, value] : properties) {
    // Floats go through FloatToJson, as a direct conversion would widen them to double and print
    // extra digits; the other types convert as they are.
    expected[name] = std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            return FloatToJson(v);
          } else {
            return nlohmann::ordered_json(v);
          }
        },
        value);
  }
  // No indentation, and non-ASCII letters are left unescaped. The replace handler turns the
  // invalid byte into U+FFFD, where the default handler would throw.
  EXPECT_EQ(sender.sent[0].value, expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

TEST_F(GameEventManagerTest, RepeatedPropertyNamesAreRefusedAndNothingIsSent) {
  GameEventManager events(&times, &sender, config, &world);
  // Clashes with a common property, while the next call repeats a name within its own list; both
  // count as duplicates.
  EXPECT_THROW(events.TrackEvent("e", {{"world_id", 3}}), std::invalid_argument);
  EXPECT_THROW(events.TrackEvent("e", {{"a", 1}, {"a", 2}}), std::invalid_argument);
  // Shows that the names are checked before anything reaches the sender.
  EXPECT_TRUE(sender.sent.empty());
}

// Each call leaves out a different service and passes the other three, so every constructor
// argument is covered.
TEST_F(GameEventManagerTest, RefusesMissingServices) {
  EXPECT_THROW(GameEventManager(nullptr, &sender, config, &world), std::invalid_argument);
  EXPECT_THROW(GameEventManager(&times, nullptr, config, &world), std::invalid_argument);
  EXPECT_THROW(GameEventManager(&times, &sender, nullptr, &world), std::invalid_argument);
  EXPECT_THROW(GameEventManager(&times, &sender, config, nullptr), std::invalid_argument);
}
