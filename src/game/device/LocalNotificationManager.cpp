/*
 * Replaces the reminders at each construction and reports whether a reminder opened the app. The
 * constructor drives it: match the launch against the ids stored by the previous run, cancel what
 * is pending or shown, then schedule a new set and store its ids. The match has to come first,
 * because scheduling overwrites the stored list. That list, JSON in the preferences, is what links
 * a notification id to its identifier across runs.
 */
#include "game/device/LocalNotificationManager.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "game/device/LocalizationTable.h"

namespace pellora {

namespace {

// Local time, used for the log. The text takes 19 characters and a terminator, well within the
// buffer.
std::string LocalDate(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

PlatformNotificationCenterAndroid::PlatformNotificationCenterAndroid(engine::platform::LocalNotifications& notifications)
    : notifications_(notifications) {}

std::optional<std::pair<int, std::string>> PlatformNotificationCenterAndroid::CheckIfOpenedWithNotif() {
  const auto& intent = notifications_.LastNotificationIntent();
  if (!intent) return std::nullopt;
  // The id is what gets matched; the joined text is just logged.
  return std::make_pair(intent->id, intent->title + ": " + intent->text);
}

void PlatformNotificationCenterAndroid::CancelAllNotifications() {
  // Cancelling the schedule covers those still to fire; those already on display need the second
  // call.
  notifications_.CancelAllScheduled();
  notifications_.CancelAllDisplayed();
}

void PlatformNotificationCenterAndroid::RequestAuthorization(std::function<void()> completion) {
  // The channel is registered before the completion runs, since the notifications scheduled there
  // name it. The completion is called directly, so it has finished when this method returns.
  notifications_.RegisterChannel({kChannelId, kChannelName, kChannelDescription, kImportance});
  if (completion) completion();
}

// The identifier is not passed on; the manager pairs it with the id returned here.
int PlatformNotificationCenterAndroid::ScheduleNotification(const std::string& title, const std::string& message,
                                                            std::int64_t timeUnix, const std::string& /*identifier*/) {
  engine::platform::LocalNotifications::Notification n;
  n.channel = kChannelId;
  n.title = title;
  n.text = message;
  n.smallIcon = "icon_small";
  n.largeIcon = "icon_large";
  n.fireTimeUnix = timeUnix;
  return notifications_.Schedule(std::move(n));
}

void PlatformNotificationCenterAndroid::CancelScheduledNotification(int id) {
  notifications_.Cancel(id);
}

LocalNotificationManager::LocalNotificationManager(IGameEventManager& gameEventManager,
                                                   PlatformNotificationCenter& center, const LocalizationTable* texts,
                                                   std::int64_t nowUnix)
    : gameEventManager_(gameEventManager), center_(center), texts_(texts) {
  // 1.
  CheckIfOpenedWithNotif();
  // 2.
  center_.CancelAllNotifications();
  engine::Log::Info("[LocalNotificationManager] CancelAllNotifications => Done");
  // 3, 4.
  center_.RequestAuthorization([this, nowUnix] {
    // The count must match the title, body and day arrays, which are read with the same index.
    for (int i = 0; i < 4; ++i) {
      const std::string title = texts_ != nullptr ? texts_->Get(kTitleKeys[i]) : kTitleKeys[i];
      const std::string body = texts_ != nullptr ? texts_->Get(kBodyKeys[i]) : kBodyKeys[i];
      // Widened to 64 bits before multiplying. A value of 2 days would add 2 * 24 * 3600 = 172800
      // seconds; as this is a fixed span, the local hour shifts when daylight saving changes in
      // between.
      const std::int64_t when = nowUnix + static_cast<std::int64_t>(kDaysAhead[i]) * 24 * 3600;
      // The title key doubles as the identifier, so it is what the open event reports and what a
      // cancel must name.
      ScheduleNotification(title, body, when, kTitleKeys[i]);
      engine::Log::Info("[LocalNotificationManager] Notif Date Scheduled ==> " + LocalDate(when));
    }
  });
}

std::vector<SerializedNotification> LocalNotificationManager::ReadStored() {
  std::vector<SerializedNotification> records;
  using engine::platform::Preferences;
  if (!Preferences::HasKey(kIdentifiersKey)) return records;
  // With exceptions off, unreadable text gives a discarded value, which is no array and so takes
  // the damaged branch below.
  const nlohmann::json list = nlohmann::json::parse(Preferences::GetString(kIdentifiersKey), nullptr, false);
  if (!list.is_array()) {
    engine::Log::Error("[LocalNotificationManager] The stored reminders are damaged; none is matched");
    return records;
  }
  for (const nlohmann::json& entry : list) {
    // Types are checked before get, which would throw on a mismatch; a bad entry is skipped and
    // the rest are kept.
    if (!entry.is_object() || !entry.contains("Identifier") || !entry["Identifier"].is_string() ||
        !entry.contains("Id") || !entry["Id"].is_number_integer()) {
      continue;
    }
    records.push_back({entry["Identifier"].get<std::string>(), entry["Id"].get<int>()});
  }
  return records;
}

void LocalNotificationManager::CheckIfOpenedWithNotif() {
  const std::optional<std::pair<int, std::string>> intent = center_.CheckIfOpenedWithNotif();
  engine::Log::Info("[LocalNotificationManager] Last Notif Intent => " + (intent ? intent->second : std::string("none")));
  if (intent && engine::platform::Preferences::HasKey(kIdentifiersKey)) {
    for (const SerializedNotification& record : ReadStored()) {
      // Ids are compared with those of the last stored list; the first match is tracked, and an
      // unknown id sends no event.
      if (record.Id != intent->first) continue;
      gameEventManager_.TrackEvent("open_app_with_notif", {{"notif_identifier", record.Identifier}});
      break;
    }
  }
  engine::Log::Info("[LocalNotificationManager] CheckIfOpenedWithNotif => Done");
}

void LocalNotificationManager::ScheduleNotification(const std::string& title, const std::string& message,
                                                    std::int64_t timeUnix, const std::string& identifier) {
  const int id = center_.ScheduleNotification(title, message, timeUnix, identifier);
  scheduled_.push_back({identifier, id});
  // The whole list is written after each reminder, so an interrupted run still leaves the ids
  // scheduled so far.
  WriteStored();
}

// Cancels the first record with this identifier, and an unknown one changes nothing. It returns
// right after the erase, which invalidates the iterator.
void LocalNotificationManager::CancelScheduledNotification(const std::string& identifier) {
  for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
    if (it->Identifier != identifier) continue;
    center_.CancelScheduledNotification(it->Id);
    scheduled_.erase(it);
    return;
  }
}

void LocalNotificationManager::WriteStored() const {
  // Starts as an array so that an empty list is stored as [] and not as null, which ReadStored
  // would report as damaged.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SerializedNotification& record : scheduled_) {
    list.push_back({{"Identifier", record.Identifier}, {"Id", record.Id}});
  }
  engine::platform::Preferences::SetString(kIdentifiersKey, list.dump());
  engine::platform::Preferences::Save();
}

}  // namespace pellora
