// The reminders: at each launch of the game scene it tells whether the game was opened from one of its
// own reminders ("open_app_with_notif"), cancels every pending reminder and schedules four new ones, one,
// two, three and five days ahead, so that they only fire while the player stays away. The records of
// what was scheduled are kept in the preference "PelloraNotifIdentifiers".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/world/IGameEventManager.h"

namespace engine::platform {
class LocalNotifications;
}

namespace pellora {

class LocalizationTable;

// The platform's notification centre as the manager sees it.
class PlatformNotificationCenter {
 public:
  virtual ~PlatformNotificationCenter() = default;
  // The id and text of the notification that opened the application, if one did.
  virtual std::optional<std::pair<int, std::string>> CheckIfOpenedWithNotif() = 0;
  virtual void CancelAllNotifications() = 0;
  virtual void RequestAuthorization(std::function<void()> completion) = 0;
  // Returns the id the platform gave it.
  virtual int ScheduleNotification(const std::string& title, const std::string& message, std::int64_t timeUnix,
                                   const std::string& identifier) = 0;
  virtual void CancelScheduledNotification(int id) = 0;
};

// The Android notification channel, over the runtime's notification service.
class PlatformNotificationCenterAndroid final : public PlatformNotificationCenter {
 public:
  static constexpr const char* kChannelId = "PelloraNotifChannel";
  static constexpr const char* kChannelName = "Pellora notifications";
  static constexpr const char* kChannelDescription = "Notifications";
  static constexpr int kImportance = 3;

  explicit PlatformNotificationCenterAndroid(engine::platform::LocalNotifications& notifications);
  std::optional<std::pair<int, std::string>> CheckIfOpenedWithNotif() override;
  void CancelAllNotifications() override;
  void RequestAuthorization(std::function<void()> completion) override;
  int ScheduleNotification(const std::string& title, const std::string& message, std::int64_t timeUnix,
                           const std::string& identifier) override;
  void CancelScheduledNotification(int id) override;

 private:
  engine::platform::LocalNotifications& notifications_;
};

struct SerializedNotification {
  std::string Identifier;
  int Id = 0;
};

class LocalNotificationManager {
 public:
  static constexpr const char* kIdentifiersKey = "PelloraNotifIdentifiers";
  static constexpr const char* kTitleKeys[4] = {"Notif_24h_Title", "Notif_48h_Title", "Notif_72h_Title",
                                                "Notif_168h_Title"};
  static constexpr const char* kBodyKeys[4] = {"Notif_24h_Texte", "Notif_48h_Texte", "Notif_72h_Texte",
                                               "Notif_168h_Texte"};
  static constexpr int kDaysAhead[4] = {1, 2, 3, 5};

  // Runs the launch steps at once. `texts` may be null (the keys stand in, logged).
  LocalNotificationManager(IGameEventManager& gameEventManager, PlatformNotificationCenter& center,
                           const LocalizationTable* texts, std::int64_t nowUnix);

  void ScheduleNotification(const std::string& title, const std::string& message, std::int64_t timeUnix,
                            const std::string& identifier);
  void CancelScheduledNotification(const std::string& identifier);
  const std::vector<SerializedNotification>& Scheduled() const { return scheduled_; }

  static std::vector<SerializedNotification> ReadStored();

 private:
  void CheckIfOpenedWithNotif();
  void WriteStored() const;

  IGameEventManager& gameEventManager_;
  PlatformNotificationCenter& center_;
  const LocalizationTable* texts_;
  std::vector<SerializedNotification> scheduled_;
};

}  // namespace pellora
