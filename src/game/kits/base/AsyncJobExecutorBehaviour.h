// The scene component that runs AsyncJobs: each task becomes a timed sequence on this component, and the
// job hears when all of them are done. Destroying the component ends the tasks without telling the jobs.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/kits/base/AsyncJobExecutor.h"

namespace pellora {

class AsyncJobExecutorBehaviour : public engine::Component, public AsyncJobExecutor {
 public:
  void Execute(std::shared_ptr<AsyncJob> asyncJob) override;
  void Cancel(const std::shared_ptr<AsyncJob>& asyncJob) override;

  // Jobs with tasks still running.
  std::size_t RunningJobCount() const { return asyncJobLinker.size(); }

 private:
  // One task of a job, from its start until it ends or is cancelled.
  struct RunningJob {
    AsyncJob* job = nullptr;
    engine::SequenceHandle sequence;
    bool running = true;
  };
  struct JobEntry {
    std::shared_ptr<AsyncJob> job;
    std::vector<std::unique_ptr<RunningJob>> records;
  };

  static engine::Sequence RunTask(AsyncJobExecutorBehaviour* self, RunningJob* record, engine::Sequence task);
  void OnTaskEnded(RunningJob* record);

  // A job is forgotten once all its tasks have ended or it was cancelled.
  std::unordered_map<AsyncJob*, std::shared_ptr<JobEntry>> asyncJobLinker;
};

}  // namespace pellora
