/*
 * Reads the wall clock and the monotonic clock through two independent replaceable sources, where
 * an empty function selects the system's own clock. UnixMillisNow goes through UtcNow, so it
 * follows SetSource too.
 */
#include "engine/platform/Clock.h"

#include <utility>

namespace engine::platform {
namespace {

std::function<Clock::TimePoint()>& Source() {
  static std::function<Clock::TimePoint()> source;
  return source;
}

std::function<double()>& MonotonicSource() {
  static std::function<double()> source;
  return source;
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
  const auto& source = Source();
  return source ? source() : std::chrono::system_clock::now();
}

// For example, 1.5 ms before the epoch gives -1, not -2.
std::int64_t Clock::UnixMillisNow() {
  // duration_cast truncates toward zero, also before the epoch.
  return std::chrono::duration_cast<std::chrono::milliseconds>(UtcNow().time_since_epoch()).count();
}

void Clock::SetSource(std::function<TimePoint()> source) {
  Source() = std::move(source);
}

void Clock::ResetSource() {
  Source() = nullptr;
}

// Compare only readings taken from the same source, since each may count from a different origin.
double Clock::MonotonicSeconds() {
  const auto& source = MonotonicSource();
  if (source) return source();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Clock::SetMonotonicSource(std::function<double()> source) {
  MonotonicSource() = std::move(source);
}

void Clock::ResetMonotonicSource() {
  MonotonicSource() = nullptr;
}

}  // namespace engine::platform
