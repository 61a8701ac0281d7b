// Runs IThreadedJobs on background threads, one thread per job, and hands their completion back to the
// main thread through a polling sequence on its host component. The running-jobs map and the finished
// list each have their own lock and are never held together.
//
// Cancelling asks the job to stop (see IThreadedJob) and stops waiting for it: a cancelled job's
// Finished() is never called. Destroying the executor cancels every running job and waits for their
// threads, so jobs must check their cancellation flag.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/kits/base/IThreadedJob.h"

namespace pellora {

class ThreadedJobExecutor {
 public:
  // The host (required) runs the main-thread polling from now on, for as long as it lives.
  explicit ThreadedJobExecutor(engine::Component* host);
  ~ThreadedJobExecutor();
  ThreadedJobExecutor(const ThreadedJobExecutor&) = delete;
  ThreadedJobExecutor& operator=(const ThreadedJobExecutor&) = delete;

  // Throws std::invalid_argument when the job is already running.
  void LaunchJob(std::shared_ptr<IThreadedJob> job, bool callFinishedOnMainThread);
  // Does nothing unless the job is running.
  void CancelJob(const std::shared_ptr<IThreadedJob>& job);
  bool IsRunning(const std::shared_ptr<IThreadedJob>& job) const;

 private:
  struct ThreadedJobWrapper;
  struct State;

  static engine::Sequence Poll(std::shared_ptr<State> state);
  static void RunWorker(std::shared_ptr<State> state, std::shared_ptr<ThreadedJobWrapper> wrapper);

  std::shared_ptr<State> state_;
  engine::SequenceHandle polling_;
};

}  // namespace pellora
