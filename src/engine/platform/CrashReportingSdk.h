// Stand-in for the crash-reporting SDK: its launch-time dependency check answers asynchronously (next
// frame, main thread) with the outcome set for the run, available by default. One per runtime:
// runtime.System<CrashReportingSdk>().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Runtime;
}

namespace engine::platform {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdating = 5,
  UnavailableUpdaterequired = 6,
  UnavailableOther = 7,
};

const char* ToString(DependencyStatus status);

struct DependencyCheckResult {
  DependencyStatus status = DependencyStatus::Available;
  // Set when the check itself failed (faulted) rather than reporting a status.
  std::optional<std::string> exception;
};

class CrashReportingSdk {
 public:
  using Callback = std::function<void(const DependencyCheckResult&)>;

  explicit CrashReportingSdk(Runtime& runtime);

  void CheckAndFixDependenciesAsync(Callback callback);
  // The name of the SDK's default app, shown when the check succeeds.
  const std::string& DefaultAppName() const { return defaultAppName_; }

  void SetCheckResultForTesting(DependencyCheckResult result) { result_ = std::move(result); }
  int CheckCount() const { return checkCount_; }

 private:
  Runtime& runtime_;
  DependencyCheckResult result_;
  std::string defaultAppName_ = "[DEFAULT]";
  int checkCount_ = 0;
};

}  // namespace engine::platform
