/*
 * Queues callbacks with the frame they were posted in and runs them from the runtime's
 * onAfterUpdate once that frame has passed. The constructor's subscription captures this, so the
 * destructor must remove it.
 */
#include "engine/platform/MainThreadCallbacks.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::platform {

MainThreadCallbacks::MainThreadCallbacks(Runtime& runtime) : runtime_(runtime) {
  token_ = runtime_.onAfterUpdate.Add([this] { RunDue(); });
}

MainThreadCallbacks::~MainThreadCallbacks() {
  runtime_.onAfterUpdate.Remove(token_);
}

void MainThreadCallbacks::Post(std::function<void()> callback) {
  posted_.push_back({Time::FrameCount(), std::move(callback)});
}

std::size_t MainThreadCallbacks::PendingCount() const {
  return posted_.size();
}

void MainThreadCallbacks::RunDue() {
  const std::int64_t frame = Time::FrameCount();
  std::vector<std::function<void()>> due;
  std::vector<Posted> later;
  for (auto& posted : posted_) {
    // Strictly earlier: a callback posted in frame 10 is kept during frame 10 and runs in frame
    // 11, in posting order.
    if (posted.frame < frame) {
      due.push_back(std::move(posted.callback));
    } else {
      later.push_back(std::move(posted));
    }
  }
  posted_ = std::move(later);
  // A callback may post again; that one waits for the next frame.
  for (auto& callback : due) callback();
}

}  // namespace engine::platform
