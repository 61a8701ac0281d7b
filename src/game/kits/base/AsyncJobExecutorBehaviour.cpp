/*
 * Wraps the tasks of a job in sequences and turns their ends into results for that job. Execute
 * files an entry with one record per task, RunTask awaits the task and then calls OnTaskEnded,
 * which reports success and drops the entry once no record is running. Cancel takes the entry out
 * first and reports failure for the records still running. The running flag of a record decides
 * who reports for it.
 */
#include "game/kits/base/AsyncJobExecutorBehaviour.h"

#include <algorithm>
#include <utility>

#include "game/kits/base/Precondition.h"

namespace pellora {

void AsyncJobExecutorBehaviour::Execute(std::shared_ptr<AsyncJob> asyncJob) {
  Precondition::CheckNotNull(asyncJob);
  if (asyncJob->IsStarted() || asyncJobLinker.contains(asyncJob.get())) return;

  auto entry = std::make_shared<JobEntry>();
  entry->job = asyncJob;
  std::vector<engine::Sequence> tasks = asyncJob->TakeTasks();
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    auto record = std::make_unique<RunningJob>();
    record->job = asyncJob.get();
    entry->records.push_back(std::move(record));
  }
  // Known before any task runs: a task may end, or cancel its job, before its first wait.
  asyncJobLinker[asyncJob.get()] = entry;

  for (std::size_t i = 0; i < tasks.size(); ++i) {
    RunningJob* record = entry->records[i].get();
    if (!record->running) continue;  // the job was cancelled by an earlier task
    engine::SequenceHandle handle = StartSequence(RunTask(this, record, std::move(tasks[i])));
    // A task that ended inside StartSequence has already cleared its flag, so its handle is not
    // kept.
    if (record->running) record->sequence = std::move(handle);
  }
}

void AsyncJobExecutorBehaviour::Cancel(const std::shared_ptr<AsyncJob>& asyncJob) {
  if (!asyncJob) return;
  auto found = asyncJobLinker.find(asyncJob.get());
  if (found == asyncJobLinker.end()) return;
  std::shared_ptr<JobEntry> entry = found->second;
  // Removed before any callback can run, so a nested Cancel of the same job finds nothing and
  // returns.
  asyncJobLinker.erase(found);
  for (const std::unique_ptr<RunningJob>& record : entry->records) {
    if (!record->running) continue;
    record->running = false;
    engine::SequenceHandle sequence = std::move(record->sequence);
    sequence.Stop();
    // If one of three tasks has already ended, two failures are reported here and the second
    // brings the count to three, which calls the callback with false.
    entry->job->NotifyCallback(false);
  }
}

engine::Sequence AsyncJobExecutorBehaviour::RunTask(AsyncJobExecutorBehaviour* self, RunningJob* record,
                                                    engine::Sequence task) {
  co_await std::move(task);
  self->OnTaskEnded(record);
}

void AsyncJobExecutorBehaviour::OnTaskEnded(RunningJob* record) {
  auto found = asyncJobLinker.find(record->job);
  if (found == asyncJobLinker.end()) return;
  std::shared_ptr<JobEntry> entry = found->second;  // the callback may cancel or forget the job
  record->running = false;
  record->sequence = {};
  entry->job->NotifyCallback(true);

  const bool allEnded = std::none_of(entry->records.begin(), entry->records.end(),
                                     [](const std::unique_ptr<RunningJob>& r) { return r->running; });
  if (!allEnded) return;
  // Looked up afresh because the callback may have cancelled this job or executed another, and
  // either can invalidate the earlier iterator.
  auto again = asyncJobLinker.find(entry->job.get());
  if (again != asyncJobLinker.end() && again->second == entry) asyncJobLinker.erase(again);
}

}  // namespace pellora
