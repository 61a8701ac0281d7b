/*
 * Converts between clock instants and the tick value kept as text in the preferences. Writing goes
 * through Encode; reading goes through Read and Decode, which give none for a missing or malformed
 * stamp, and HoursSince passes that none on.
 */
#include "game/ui/SystemDateStamp.h"

#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace pellora {

namespace {
using engine::platform::Clock;
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;  // 0001-01-01 to 1970-01-01
// The mask is the flag less one, so it covers exactly the 62 tick bits below the flag.
constexpr std::int64_t kUtcFlag = std::int64_t{1} << 62;
constexpr std::int64_t kTickMask = kUtcFlag - 1;
}  // namespace

std::int64_t SystemDateStamp::Encode(Clock::TimePoint instant) {
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                         instant.time_since_epoch())
                         .count();
  // The Unix epoch itself has 0 ticks here and becomes 621355968000000000 with bit 62 added:
  // 5233041986427387904.
  return ((ticks + kTicksAtUnixEpoch) & kTickMask) | kUtcFlag;
}

std::optional<Clock::TimePoint> SystemDateStamp::Decode(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: for "12x" parsing stops at the x, `ptr` differs from `end`,
  // and the result is none.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  if ((value & kUtcFlag) == 0 || value < 0) return std::nullopt;
  const std::int64_t ticks = (value & kTickMask) - kTicksAtUnixEpoch;
  return Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(
      std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(ticks)));
}

std::optional<Clock::TimePoint> SystemDateStamp::Read(const std::string& key) {
  // An absent key is an ordinary case and returns before the warning, which is kept for unreadable
  // text.
  if (!engine::platform::Preferences::HasKey(key)) return std::nullopt;
  const std::string text = engine::platform::Preferences::GetString(key);
  auto instant = Decode(text);
  if (!instant) engine::Log::Warning("[SystemDateStamp] '" + key + "' holds no time stamp; it counts as none");
  return instant;
}

void SystemDateStamp::WriteNow(const std::string& key) {
  engine::platform::Preferences::SetString(key, std::to_string(Encode(Clock::UtcNow())));
}

std::optional<double> SystemDateStamp::HoursSince(const std::string& key) {
  auto instant = Read(key);
  if (!instant) return std::nullopt;
  // The ratio gives fractional hours: 90 minutes come out as 1.5.
  return std::chrono::duration<double, std::ratio<3600>>(Clock::UtcNow() - *instant).count();
}

void SystemDateStamp::PretendAway(double seconds) {
  const auto away = std::chrono::duration_cast<Clock::TimePoint::duration>(std::chrono::duration<double>(seconds));
  for (const char* key : {kWelcomeBackKey, kOfflineEarningsKey}) {
    // Existing stamps move back from their own value, so two calls with 3600 add up to two hours.
    const Clock::TimePoint from = Read(key).value_or(Clock::UtcNow());
    engine::platform::Preferences::SetString(key, std::to_string(Encode(from - away)));
  }
}

}  // namespace pellora
