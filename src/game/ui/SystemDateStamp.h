// The UTC instants the reward popups keep in the preferences ("lastSysDate",
// "lastSysDate_offline_earnings"): the decimal text of a signed 64-bit value holding the count of
// 100-nanosecond ticks since 0001-01-01 00:00 in its low 62 bits, with bit 62 set to mark it as UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Clock.h"

namespace pellora {

class SystemDateStamp {
 public:
  static constexpr const char* kWelcomeBackKey = "lastSysDate";
  static constexpr const char* kOfflineEarningsKey = "lastSysDate_offline_earnings";

  static std::int64_t Encode(engine::platform::Clock::TimePoint instant);
  // None for a text that is not such a value (damaged, or written by hand): it counts as no stamp.
  static std::optional<engine::platform::Clock::TimePoint> Decode(const std::string& text);

  // The stamp under `key`, none when absent or unreadable (with a log line).
  static std::optional<engine::platform::Clock::TimePoint> Read(const std::string& key);
  static void WriteNow(const std::string& key);
  // Hours from the stamp under `key` to now; none without a readable stamp. Negative when the clock
  // went back since.
  static std::optional<double> HoursSince(const std::string& key);
  // Moves every stamp back by `seconds` (a fresh folder gets stamps that old): a launch as if the player
  // had been away that long.
  static void PretendAway(double seconds);
};

}  // namespace pellora
