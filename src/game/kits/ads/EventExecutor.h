// Runs the mediation SDK's callbacks on the main thread. ExecuteInUpdate may be called from any thread:
// the action joins a queue under a lock; each frame the executor takes the whole queue under the lock
// and runs, in order, the actions whose target is still alive (an action posted for an object that has
// gone since is skipped). It lives on a hidden object "AdsKitMainThreadExecutor" that survives scene
// loads, created on first use, and also hosts the kit's timed sequences.
//
//   EventExecutor::Instance().ExecuteInUpdate(lifetime, [this] { OnLoaded(id); });
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Runtime;
}

namespace pellora {

class EventExecutor final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdsKitMainThreadExecutor";

  // The executor of the current runtime, created on first use. Main thread only.
  static EventExecutor& Instance();
  static EventExecutor& Instance(engine::Runtime& runtime);

  // Any thread. The action runs only while `target` is alive.
  void ExecuteInUpdate(std::weak_ptr<const void> target, std::function<void()> action);
  std::size_t QueuedCount() const;

  void Update() override;

 private:
  struct Queued {
    std::weak_ptr<const void> target;
    std::function<void()> action;
  };
  mutable std::mutex mutex_;
  std::vector<Queued> queue_;
  std::vector<Queued> taken_;
  std::atomic<bool> queueEmpty_{true};
};

}  // namespace pellora
