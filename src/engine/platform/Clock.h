// The wall clock: the current UTC instant (for time stamps sent to servers and stored in saves, never
// for game timing, which is engine::Time's). Tests pin it with SetSource and put it back with ResetSource.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine::platform {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint UtcNow();
  // Milliseconds since 1970-01-01 00:00:00 UTC, truncated toward zero.
  static std::int64_t UnixMillisNow();

  static void SetSource(std::function<TimePoint()> source);
  static void ResetSource();
};

}  // namespace engine::platform
