// Runs AsyncJobs: the contract the request senders, the store review and the notifications use, met by
// the AsyncJobExecutorBehaviour of the game scene.
#pragma once

#include <memory>

#include "game/kits/base/AsyncJob.h"

namespace pellora {

class AsyncJobExecutor {
 public:
  virtual ~AsyncJobExecutor() = default;
  // Starts every task of the job; a job already given is not started again.
  virtual void Execute(std::shared_ptr<AsyncJob> asyncJob) = 0;
  // Stops the job's running tasks, each counting as a failed result.
  virtual void Cancel(const std::shared_ptr<AsyncJob>& asyncJob) = 0;
};

}  // namespace pellora
