/*
 * Gives each launched job its own thread and tracks it in a State shared by the executor, its
 * workers and the polling sequence. A worker runs Execute(), removes its job from the running map,
 * then either queues the completion for the main thread or calls Finished() itself. Once a frame
 * the poll logs failures, delivers queued completions and joins the threads that ended. Cancelling
 * removes the map entry, which is how a worker learns that nobody waits for its result.
 */
#include "game/kits/base/ThreadedJobExecutor.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/kits/base/Precondition.h"

namespace pellora {

// One launch of a job. A job launched again gets a new wrapper, so the wrapper's identity tells
// two runs of the same job apart.
struct ThreadedJobExecutor::ThreadedJobWrapper {
  std::shared_ptr<IThreadedJob> job;
  bool callFinishedOnMainThread = true;
  std::thread thread;
  // Set by the worker as its last step; the poll joins only threads with this flag, so it does not
  // block a frame on a job still at work.
  std::atomic<bool> threadEnded{false};
};

// Held through shared_ptr by the workers too, so the locks and lists stay valid until the last of
// them has returned.
struct ThreadedJobExecutor::State {
  std::mutex runningLock;
  // The raw pointer key stays valid because the wrapper beside it owns the job.
  std::unordered_map<IThreadedJob*, std::shared_ptr<ThreadedJobWrapper>> runningJobs;
  // Every thread not joined yet, cancelled ones included (under runningLock).
  std::vector<std::shared_ptr<ThreadedJobWrapper>> threads;

  std::mutex finishedLock;
  std::deque<std::shared_ptr<ThreadedJobWrapper>> finishedJobs;
  // Lines for the main thread to log: the engine log is main-thread only (under finishedLock).
  std::vector<std::string> failures;

  void ReportFailure(std::string line) {
    std::lock_guard<std::mutex> lock(finishedLock);
    failures.push_back(std::move(line));
  }

  // Takes one job per pass and releases the lock before calling Finished(), so workers can queue
  // more meanwhile and a callback may use the executor. Jobs queued during the loop are delivered
  // in the same call.
  void DeliverFinished() {
    for (;;) {
      std::vector<std::string> lines;
      std::shared_ptr<ThreadedJobWrapper> next;
      {
        std::lock_guard<std::mutex> lock(finishedLock);
        lines.swap(failures);
        if (!finishedJobs.empty()) {
          next = std::move(finishedJobs.front());
          finishedJobs.pop_front();
        }
      }
      for (const std::string& line : lines) engine::Log::Error(line);
      if (!next) return;
      try {
        next->job->Finished();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("[ThreadedJobExecutor] Finished() of a job threw: ") + e.what());
      }
    }
  }

  // Moves ended wrappers to the back and out of the list under the lock, then joins them outside
  // it, so that launches and other workers are not held up.
  void JoinEndedThreads() {
    std::vector<std::shared_ptr<ThreadedJobWrapper>> ended;
    {
      std::lock_guard<std::mutex> lock(runningLock);
      auto split =
          std::partition(threads.begin(), threads.end(), [](const auto& w) { return !w->threadEnded; });
      ended.assign(std::make_move_iterator(split), std::make_move_iterator(threads.end()));
      threads.erase(split, threads.end());
    }
    for (const auto& wrapper : ended) {
      if (wrapper->thread.joinable()) wrapper->thread.join();
    }
  }
};

ThreadedJobExecutor::ThreadedJobExecutor(engine::Component* host) : state_(std::make_shared<State>()) {
  Precondition::CheckNotNull(host);
  // The sequence receives the shared state rather than the executor itself.
  polling_ = host->StartSequence(Poll(state_));
}

// Polling stops first, so completions still queued are not delivered by it any more. Flags are
// then raised for the running jobs, and clearing the map makes their workers skip Finished().
ThreadedJobExecutor::~ThreadedJobExecutor() {
  polling_.Stop();
  std::vector<std::shared_ptr<ThreadedJobWrapper>> threads;
  {
    std::lock_guard<std::mutex> lock(state_->runningLock);
    for (auto& [job, wrapper] : state_->runningJobs)
      job->cancellationRequested_.store(true, std::memory_order_release);
    state_->runningJobs.clear();
    threads = std::move(state_->threads);
    state_->threads.clear();
  }
  // The lock must be free here: a worker takes runningLock after Execute(), and joining it while
  // holding that lock would deadlock.
  for (const auto& wrapper : threads) {
    if (!wrapper->thread.joinable()) continue;
    if (wrapper->thread.get_id() == std::this_thread::get_id()) {
      wrapper->thread.detach();  // destroyed from its own job's Finished(): that thread ends right after
    } else {
      wrapper->thread.join();
    }
  }
}

void ThreadedJobExecutor::LaunchJob(std::shared_ptr<IThreadedJob> job, bool callFinishedOnMainThread) {
  Precondition::CheckNotNull(job);
  auto wrapper = std::make_shared<ThreadedJobWrapper>();
  wrapper->job = job;
  wrapper->callFinishedOnMainThread = callFinishedOnMainThread;

  std::lock_guard<std::mutex> lock(state_->runningLock);
  if (state_->runningJobs.contains(job.get())) {
    throw std::invalid_argument("ThreadedJobExecutor : the job is already running");
  }
  // Cleared only after the duplicate check, so a refused launch leaves the flag of the running job
  // untouched.
  job->cancellationRequested_.store(false, std::memory_order_release);
  state_->runningJobs.emplace(job.get(), wrapper);
  try {
    // Started under the lock, so that the thread is recorded before its worker can look for it.
    wrapper->thread = std::thread(&ThreadedJobExecutor::RunWorker, state_, wrapper);
  } catch (...) {
    // std::thread throws when the system cannot start a thread; without this the job would count
    // as running with no worker to remove it.
    state_->runningJobs.erase(job.get());
    throw;
  }
  state_->threads.push_back(std::move(wrapper));
}

// Returns without waiting for the thread, which stays in the threads list until it ends and is
// joined.
void ThreadedJobExecutor::CancelJob(const std::shared_ptr<IThreadedJob>& job) {
  if (!job) return;
  std::lock_guard<std::mutex> lock(state_->runningLock);
  auto found = state_->runningJobs.find(job.get());
  if (found == state_->runningJobs.end()) return;
  job->cancellationRequested_.store(true, std::memory_order_release);
  state_->runningJobs.erase(found);
}

bool ThreadedJobExecutor::IsRunning(const std::shared_ptr<IThreadedJob>& job) const {
  if (!job) return false;
  std::lock_guard<std::mutex> lock(state_->runningLock);
  return state_->runningJobs.contains(job.get());
}

engine::Sequence ThreadedJobExecutor::Poll(std::shared_ptr<State> state) {
  for (;;) {
    state->DeliverFinished();
    state->JoinEndedThreads();
    co_await engine::NextFrame();
  }
}

void ThreadedJobExecutor::RunWorker(std::shared_ptr<State> state,
                                    std::shared_ptr<ThreadedJobWrapper> wrapper) {
  IThreadedJob& job = *wrapper->job;
  std::string failure;
  // An exception leaving a thread's function would terminate the program, so it is turned into
  // text for the main thread to log.
  try {
    job.Execute();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown exception";
  }

  // Still registered means not cancelled: a cancelled job's completion is never delivered.
  bool deliver = false;
  {
    std::lock_guard<std::mutex> lock(state->runningLock);
    auto found = state->runningJobs.find(&job);
    // The wrapper must match too. If job A is cancelled and launched again, key A holds the second
    // wrapper; the first worker then leaves that entry alone and delivers nothing.
    if (found != state->runningJobs.end() && found->second == wrapper) {
      state->runningJobs.erase(found);
      deliver = true;
    }
  }

  // A failed job is reported even when it was cancelled, and its Finished() is not called.
  if (!failure.empty()) {
    state->ReportFailure("[ThreadedJobExecutor] Execute() of a job threw: " + failure);
  } else if (deliver && wrapper->callFinishedOnMainThread) {
    std::lock_guard<std::mutex> lock(state->finishedLock);
    state->finishedJobs.push_back(wrapper);
  } else if (deliver) {
    try {
      job.Finished();
    } catch (const std::exception& e) {
      state->ReportFailure(std::string("[ThreadedJobExecutor] Finished() of a job threw: ") + e.what());
    } catch (...) {
      state->ReportFailure("[ThreadedJobExecutor] Finished() of a job threw");
    }
  }
  // Comes after Finished(), so a join that sees the flag waits only for the thread to return.
  wrapper->threadEnded.store(true, std::memory_order_release);
}

}  // namespace pellora
