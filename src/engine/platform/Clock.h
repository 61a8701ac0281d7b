// The wall clock: the current UTC instant (for time stamps sent to servers and stored in saves, never
// for game timing, which is engine::Time's). Tests pin it with SetSource and put it back with ResetSource.
//
// MonotonicSeconds is real elapsed time that never steps back and ignores the game's pace (time scale,
// a headless run at hundreds of times real time): what time-outs of network calls are measured in,
// since a server answers in real time whatever the game does. Tests that want those time-outs to pass
// in simulated time point it at the game clock with SetMonotonicSource.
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

  // Seconds on a monotonic clock from an arbitrary origin.
  static double MonotonicSeconds();
  static void SetMonotonicSource(std::function<double()> source);
  static void ResetMonotonicSource();
};

}  // namespace engine::platform
