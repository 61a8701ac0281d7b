/*
 * Checks the reminders that each launch schedules and the event sent when a reminder opened the
 * app. Launch builds a fresh runtime and manager at a given time, and the manager does its work in
 * its constructor. What passes from one launch to the next goes through the temporary folder and
 * the preferences, so tests create launches one after another on the same folder.
 */
#include "game/device/LocalNotificationManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "support/TempDir.h"

using namespace pellora;

namespace {

struct RecordingEvents : IGameEventManager {
  std::vector<std::pair<std::string, EventProperties>> tracked;
  void TrackEvent(const std::string& type, const EventProperties& properties) override {
    tracked.emplace_back(type, properties);
  }
};

// One launch of the game scene on the data folder: a fresh runtime (the platform's services) and manager.
struct Launch {
  explicit Launch(std::int64_t now, std::optional<int> openedWith = std::nullopt) {
    // The preferences are static and outlive a launch. Reloading them first makes the manager
    // start from the stored state, as a new process would.
    engine::platform::Preferences::Reload();
    auto& notifications = runtime.System<engine::platform::LocalNotifications>();
    // Has to be set before the manager is built, because the constructor already reports the
    // opening.
    if (openedWith) notifications.SetOpenedWith(*openedWith);
    center = std::make_unique<PlatformNotificationCenterAndroid>(notifications);
    manager = std::make_unique<LocalNotificationManager>(events, *center, nullptr, now);
  }
  const std::vector<engine::platform::LocalNotifications::Notification>& Scheduled() {
    return runtime.System<engine::platform::LocalNotifications>().Scheduled();
  }
  engine::Runtime runtime;
  RecordingEvents events;
  std::unique_ptr<PlatformNotificationCenterAndroid> center;
  // Declared last and so destroyed first, as it was given references to the events and the center.
  std::unique_ptr<LocalNotificationManager> manager;
};

constexpr std::int64_t kDay = 24 * 3600;

}  // namespace

TEST(LocalNotificationManager, EachLaunchReplacesTheFourRemindersOneTwoThreeAndFiveDaysAhead) {
  testing_support::TempDir dir;
  // Clears what earlier tests in this process may have left in the preferences.
  engine::platform::Preferences::DeleteAll();
  const std::int64_t first = 1'800'000'000;
  std::vector<int> firstIds;
  {
    Launch launch(first);
    ASSERT_EQ(launch.Scheduled().size(), 4u);
    // The last gap is two days: the fourth reminder comes on day five, not on day four.
    const std::int64_t days[4] = {1, 2, 3, 5};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(launch.Scheduled()[i].fireTimeUnix, first + days[i] * kDay);
      EXPECT_EQ(launch.Scheduled()[i].channel, "PelloraNotifChannel");
      firstIds.push_back(launch.Scheduled()[i].id);
    }
    EXPECT_TRUE(launch.events.tracked.empty());
  }
  EXPECT_TRUE(dir.Exists("notifications.json"));

  // An hour later: the four pending ones are cancelled and four new ones scheduled from now.
  Launch later(first + 3600);
  ASSERT_EQ(later.Scheduled().size(), 4u);
  for (const auto& n : later.Scheduled()) {
    // The ids must be new ones, which shows that the old reminders were replaced and not just
    // moved.
    EXPECT_EQ(std::find(firstIds.begin(), firstIds.end(), n.id), firstIds.end()) << "a reminder of the first launch";
  }
  EXPECT_EQ(later.Scheduled()[0].fireTimeUnix, first + 3600 + kDay);
  // Index 1 is the two-day reminder, hence 48h.
  EXPECT_EQ(later.manager->Scheduled()[1].Identifier, "Notif_48h_Title");
}

TEST(LocalNotificationManager, ALaunchFromTheTwoDayReminderIsReportedWithItsIdentifier) {
  testing_support::TempDir dir;
  engine::platform::Preferences::DeleteAll();
  int twoDayId = 0;
  {
    Launch launch(1'800'000'000);
    // Kept outside the scope, since the launch that scheduled the reminder must be over before the
    // app is opened from it.
    twoDayId = launch.Scheduled()[1].id;
  }
  Launch opened(1'800'000'000 + 2 * kDay, twoDayId);
  ASSERT_EQ(opened.events.tracked.size(), 1u);
  EXPECT_EQ(opened.events.tracked[0].first, "open_app_with_notif");
  // The identifier is the value of the event's first property.
  EXPECT_EQ(std::get<std::string>(opened.events.tracked[0].second.at(0).second), "Notif_48h_Title");

  // An id nobody scheduled opens nothing.
  Launch unknown(1'800'000'000 + 3 * kDay, 999);
  EXPECT_TRUE(unknown.events.tracked.empty());
}

TEST(LocalNotificationManager, DamagedRecordsAreLoggedAndMatchNothing) {
  testing_support::TempDir dir;
  engine::platform::Preferences::DeleteAll();
  // JSON cut off inside the first record.
  engine::platform::Preferences::SetString(LocalNotificationManager::kIdentifiersKey, "[{\"Identifier\": 3");
  EXPECT_TRUE(LocalNotificationManager::ReadStored().empty());
  dir.Write("notifications.json", "{not json");
  // Opened with id 1 while the stored records are unreadable: no event is sent, yet the four
  // reminders are scheduled as usual.
  Launch launch(1'800'000'000, 1);
  EXPECT_TRUE(launch.events.tracked.empty());
  EXPECT_EQ(launch.Scheduled().size(), 4u);
}
