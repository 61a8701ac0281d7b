// A group of timed sequences that an AsyncJobExecutor runs side by side on the main thread; the callback
// hears once, when every task has reported, with the success of the last report (false when the job was
// cancelled while tasks still ran). A sequence runs once, so a job is executed once.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Sequence.h"

namespace pellora {

class AsyncJob {
 public:
  using Callback = std::function<void(bool success)>;

  // "Object is null" for a missing task or callback; "AsyncJob : Must be at least one Task" for none.
  AsyncJob(std::vector<engine::Sequence> tasks, Callback callback);
  AsyncJob(engine::Sequence task, Callback callback);
  AsyncJob(const AsyncJob&) = delete;
  AsyncJob& operator=(const AsyncJob&) = delete;

  // Counts one task result; the one that completes the count calls the callback.
  void NotifyCallback(bool success);

  std::size_t TaskCount() const { return taskCount_; }
  std::size_t answerReceived() const { return answerReceived_; }
  bool IsStarted() const { return started_; }

 private:
  friend class AsyncJobExecutorBehaviour;
  // Hands the tasks to the executor that runs them.
  std::vector<engine::Sequence> TakeTasks();

  std::vector<engine::Sequence> tasks;
  Callback callback;
  std::size_t taskCount_ = 0;
  std::size_t answerReceived_ = 0;
  bool started_ = false;
};

}  // namespace pellora
