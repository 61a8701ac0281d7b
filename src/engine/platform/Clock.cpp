#include "engine/platform/Clock.h"

#include <utility>

namespace engine::platform {
namespace {

std::function<Clock::TimePoint()>& Source() {
  static std::function<Clock::TimePoint()> source;
  return source;
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
  const auto& source = Source();
  return source ? source() : std::chrono::system_clock::now();
}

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

}  // namespace engine::platform
