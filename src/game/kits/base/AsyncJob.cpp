/*
 * Checks and stores a job's tasks and callback, then counts the results reported for it; the total
 * is taken at construction, so it still holds after TakeTasks has emptied the list.
 */
#include "game/kits/base/AsyncJob.h"

#include <utility>

#include "game/kits/base/Precondition.h"

namespace pellora {

AsyncJob::AsyncJob(std::vector<engine::Sequence> tasksToRun, Callback onDone)
    : tasks(std::move(tasksToRun)), callback(std::move(onDone)) {
  Precondition::CheckNotNull(callback);
  Precondition::CheckIsTrue(!tasks.empty(), "AsyncJob : Must be at least one Task");
  for (const engine::Sequence& task : tasks) Precondition::CheckIsTrue(task.Valid(), "Object is null");
  taskCount_ = tasks.size();
}

AsyncJob::AsyncJob(engine::Sequence task, Callback onDone) : callback(std::move(onDone)) {
  Precondition::CheckIsTrue(task.Valid(), "Object is null");
  Precondition::CheckNotNull(callback);
  tasks.push_back(std::move(task));
  taskCount_ = 1;
}

void AsyncJob::NotifyCallback(bool success) {
  ++answerReceived_;
  // Testing for equality fires the callback at one exact count: with three tasks, the first two
  // reports are just counted and the third calls it.
  if (answerReceived_ == taskCount_) callback(success);
}

std::vector<engine::Sequence> AsyncJob::TakeTasks() {
  started_ = true;
  return std::exchange(tasks, {});
}

}  // namespace pellora
