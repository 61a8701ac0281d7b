// Callbacks of the platform services (SDK answers, asynchronous look-ups) delivered on the main thread in
// the frame after they were posted, after Update, the way the phone's services call back: an answer never
// arrives inside the call that asked for it. One per runtime: runtime.System<MainThreadCallbacks>().
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace engine::platform {

class MainThreadCallbacks {
 public:
  explicit MainThreadCallbacks(Runtime& runtime);
  ~MainThreadCallbacks();
  MainThreadCallbacks(const MainThreadCallbacks&) = delete;
  MainThreadCallbacks& operator=(const MainThreadCallbacks&) = delete;

  void Post(std::function<void()> callback);
  std::size_t PendingCount() const;

 private:
  void RunDue();

  Runtime& runtime_;
  EventToken token_ = 0;
  struct Posted {
    std::int64_t frame;  // the frame it was posted in; it runs in a later one
    std::function<void()> callback;
  };
  std::vector<Posted> posted_;
};

}  // namespace engine::platform
