// Stand-in for the analytics SDK with progression events: it records what the game tells it so that tests
// and the headless runner can read it. One per runtime: runtime.System<AnalyticsSdk>().
#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace engine::platform {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

const char* ToString(ProgressionStatus status);

struct ProgressionEvent {
  ProgressionStatus status;
  std::string progression;  // e.g. "Level_00000"
};

class AnalyticsSdk {
 public:
  explicit AnalyticsSdk(Runtime& runtime);

  void Initialize();
  void AddProgressionEvent(ProgressionStatus status, std::string progression);

  bool IsInitialized() const { return initializeCount_ > 0; }
  int InitializeCount() const { return initializeCount_; }
  const std::vector<ProgressionEvent>& ProgressionEvents() const { return progressionEvents_; }

 private:
  int initializeCount_ = 0;
  std::vector<ProgressionEvent> progressionEvents_;
};

}  // namespace engine::platform
