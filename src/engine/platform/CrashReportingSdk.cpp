/*
 * Answers a dependency check by posting the stored result to MainThreadCallbacks instead of
 * calling back directly, and turns status values into text.
 */
#include "engine/platform/CrashReportingSdk.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/MainThreadCallbacks.h"

namespace engine::platform {

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

CrashReportingSdk::CrashReportingSdk(Runtime& runtime) : runtime_(runtime) {}

void CrashReportingSdk::CheckAndFixDependenciesAsync(Callback callback) {
  ++checkCount_;
  // The request is already counted, but nothing is posted: calling an empty std::function would
  // throw.
  if (!callback) return;
  // The result is copied into the lambda at request time, so changing it before the callback runs
  // affects only later requests.
  runtime_.System<MainThreadCallbacks>().Post(
      [result = result_, callback = std::move(callback)] { callback(result); });
}

}  // namespace engine::platform
