// The phone's local notifications, on the desktop: channels, notifications scheduled for a fire time,
// cancellation, and the notification whose tap opened the application. The scheduled ones are kept in
// "notifications.json" in the data folder (id, channel, title, text, icons, fire time), so that a later
// launch finds what the previous one scheduled; `SetOpenedWith` makes a launch one that a tap on such a
// notification opened. One per runtime: runtime.System<LocalNotifications>(). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace engine::platform {

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
  };
  struct Notification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTimeUnix = 0;  // seconds, UTC
  };

  explicit LocalNotifications(Runtime& runtime);

  void RegisterChannel(const Channel& channel);
  const std::vector<Channel>& Channels() const { return channels_; }
  // Returns the id the platform gives it.
  int Schedule(Notification notification);
  void Cancel(int id);
  void CancelAllScheduled();
  void CancelAllDisplayed();
  const std::vector<Notification>& Scheduled() const;

  // The notification a tap on which opened the application, if one did.
  const std::optional<Notification>& LastNotificationIntent() const { return intent_; }
  // This launch was opened by a tap on the notification `id` of the file (an id the file does not know
  // is logged and opens nothing).
  void SetOpenedWith(int id);

  // Raised with "scheduled" or "cancelled" and the notification, for the trace.
  Event<const std::string&, const Notification&> onChanged;

 private:
  void Load() const;
  void Write() const;

  mutable bool loaded_ = false;
  mutable std::vector<Notification> scheduled_;
  mutable int nextId_ = 1;
  std::vector<Channel> channels_;
  std::optional<Notification> intent_;
};

}  // namespace engine::platform
