// Work for a ThreadedJobExecutor: Execute runs on a background thread of its own; Finished follows, on
// the main thread or on that thread as the launch asked. A thread cannot be stopped safely from outside,
// so cancelling is cooperative: Execute checks IsCancellationRequested() at safe points and returns early.
#pragma once

#include <atomic>

namespace pellora {

class IThreadedJob {
 public:
  IThreadedJob() = default;
  virtual ~IThreadedJob() = default;
  IThreadedJob(const IThreadedJob&) = delete;
  IThreadedJob& operator=(const IThreadedJob&) = delete;

  virtual void Execute() = 0;
  virtual void Finished() = 0;

  // Set by ThreadedJobExecutor::CancelJob; readable from any thread.
  bool IsCancellationRequested() const { return cancellationRequested_.load(std::memory_order_acquire); }

 private:
  friend class ThreadedJobExecutor;
  std::atomic<bool> cancellationRequested_{false};
};

}  // namespace pellora
