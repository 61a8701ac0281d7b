#include "engine/core/Sequence.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

using detail::SequenceTask;
using detail::WaitKind;

namespace {
// A wait compares against the frame clock; tolerate the rounding of adding frame deltas.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  SequenceTask* owner = h.promise().task;
  if (owner == nullptr) return;
  if (h.promise().continuation && owner->kind != WaitKind::Done) {
    owner->leaf = h.promise().continuation;
    owner->kind = WaitKind::Ready;
  } else {
    owner->kind = WaitKind::Done;
  }
}

void Sequence::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("[Sequence] A sequence ended with an exception: " + what);
  // The whole sequence ends, parents included.
  if (task != nullptr) task->kind = WaitKind::Done;
}

void detail::TimeWait::Suspend(SequenceTask* task, std::coroutine_handle<> h) const noexcept {
  task->leaf = h;
  task->kind = realtime ? WaitKind::Realtime : WaitKind::Seconds;
  task->until = (realtime ? Time::UnscaledTime() : Time::TimeSinceStart()) + seconds;
  task->step = Time::FrameCount();
}

void detail::StepWait::Suspend(SequenceTask* task, std::coroutine_handle<> h) const noexcept {
  task->leaf = h;
  task->kind = fixedStep ? WaitKind::FixedStep : WaitKind::Frame;
  task->step = fixedStep ? Time::FixedStepCount() : Time::FrameCount();
}

bool SequenceHandle::IsRunning() const {
  auto task = task_.lock();
  return task && !task->finished && !task->stopRequested;
}

void SequenceHandle::Stop() {
  if (auto task = task_.lock(); task && !task->finished) task->scheduler->Stop(task.get());
  task_.reset();
}

SequenceScheduler::~SequenceScheduler() { StopEverything(); }

SequenceHandle SequenceScheduler::Start(Component& host, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  auto task = std::allocate_shared<SequenceTask>(FramePoolAllocator<SequenceTask>{});
  task->scheduler = this;
  task->host = &host;
  task->root = h;
  task->leaf = h;
  task->kind = WaitKind::Ready;
  h.promise().task = task.get();
  // Link into the host's list so that the host can end its sequences in O(own sequences).
  task->nextInHost = host.firstSequence_;
  if (host.firstSequence_ != nullptr) host.firstSequence_->prevInHost = task.get();
  host.firstSequence_ = task.get();
  tasks_.push_back(task);
  SequenceHandle handle{std::weak_ptr<SequenceTask>(task)};
  RunTask(*task);
  return handle;
}

void SequenceScheduler::RunTask(SequenceTask& task) {
  task.running = true;
  while (!task.stopRequested && task.kind == WaitKind::Ready) {
    task.kind = WaitKind::Running;
    task.leaf.resume();
    if (task.kind == WaitKind::Running) task.kind = WaitKind::Done;  // suspended by a foreign awaitable
  }
  task.running = false;
  if (task.stopRequested || task.kind == WaitKind::Done) {
    Finish(task);
  } else {
    Enqueue(task);
  }
}

void SequenceScheduler::Enqueue(SequenceTask& task) {
  const bool fixed = task.kind == WaitKind::FixedStep;
  std::vector<WaitEntry>& table = fixed ? fixedWaits_ : waits_;
  const WaitEntry entry{task.until, task.step, &task, task.kind};
  const std::int32_t freed = std::exchange(task.freedSlot, -1);
  // A sequence that waits again in the pass that resumed it takes back its own entry: no growth, and
  // the entry is not looked at again in this pass.
  if (freed >= 0 && fixed == task.fixedTable && table[static_cast<std::size_t>(freed)].task == nullptr) {
    table[static_cast<std::size_t>(freed)] = entry;
    task.slot = freed;
    return;
  }
  task.fixedTable = fixed;
  task.slot = static_cast<std::int32_t>(table.size());
  table.push_back(entry);
}

void SequenceScheduler::RemoveWait(SequenceTask& task) {
  if (task.slot < 0) return;
  std::vector<WaitEntry>& table = task.fixedTable ? fixedWaits_ : waits_;
  table[static_cast<std::size_t>(task.slot)].task = nullptr;  // swept by the next compaction
  task.slot = -1;
}

void SequenceScheduler::Finish(SequenceTask& task) {
  if (task.finished) return;
  task.finished = true;
  ++finishedSinceCompact_;
  RemoveWait(task);
  if (task.host != nullptr) {
    if (task.prevInHost != nullptr) {
      task.prevInHost->nextInHost = task.nextInHost;
    } else {
      task.host->firstSequence_ = task.nextInHost;
    }
    if (task.nextInHost != nullptr) task.nextInHost->prevInHost = task.prevInHost;
    task.prevInHost = task.nextInHost = nullptr;
    task.host = nullptr;
  }
  std::coroutine_handle<> root = std::exchange(task.root, {});
  task.leaf = {};
  // Destroying the root frame destroys the frames of nested sequences it holds. The record is swept
  // after the next resume pass.
  if (root) root.destroy();
}

void SequenceScheduler::Stop(SequenceTask* task) {
  if (task == nullptr || task->finished) return;
  task->stopRequested = true;
  if (!task->running) Finish(*task);
}

void SequenceScheduler::StopAll(Component& host) {
  while (SequenceTask* task = host.firstSequence_) {
    if (task->running) {
      // The sequence is on the stack (it stopped its own host): it ends when it next suspends.
      task->stopRequested = true;
      host.firstSequence_ = task->nextInHost;
      if (task->nextInHost != nullptr) task->nextInHost->prevInHost = nullptr;
      task->prevInHost = task->nextInHost = nullptr;
      task->host = nullptr;
    } else {
      Stop(task);
    }
  }
}

void SequenceScheduler::StopEverything() {
  ++passDepth_;
  for (std::size_t i = 0; i < tasks_.size(); ++i) Stop(tasks_[i].get());
  --passDepth_;
  CompactTable(waits_);
  CompactTable(fixedWaits_);
  CompactTasks();
}

bool SequenceScheduler::IsReady(const WaitEntry& e, bool fixedPass) const {
  switch (e.kind) {
    case WaitKind::Seconds:
      return Time::FrameCount() > e.step && Time::TimeSinceStart() + kTimeEpsilon >= e.until;
    case WaitKind::Realtime:
      return Time::FrameCount() > e.step && Time::UnscaledTime() + kTimeEpsilon >= e.until;
    case WaitKind::Frame:
      return Time::FrameCount() > e.step;
    case WaitKind::FixedStep:
      return fixedPass && Time::FixedStepCount() > e.step;
    case WaitKind::Until:
      return e.task->predicate(e.task->predicateContext);
    default:
      return false;
  }
}

void SequenceScheduler::Resume(std::vector<WaitEntry>& table, bool fixedPass) {
  ++passDepth_;
  // Waits that begin during the pass are appended and looked at in the next pass.
  const std::size_t count = table.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceTask* task = table[i].task;
    if (task == nullptr || !IsReady(table[i], fixedPass)) continue;
    table[i].task = nullptr;
    task->slot = -1;
    task->freedSlot = static_cast<std::int32_t>(i);
    task->kind = WaitKind::Ready;
    RunTask(*task);
    task->freedSlot = -1;
  }
  --passDepth_;
  CompactTable(table);
  CompactTasks();
}

void SequenceScheduler::CompactTable(std::vector<WaitEntry>& table) {
  // Entries before the first hole stay where they are (their sequences keep their slot numbers).
  std::size_t out = 0;
  while (out < table.size() && table[out].task != nullptr) ++out;
  for (std::size_t i = out; i < table.size(); ++i) {
    if (table[i].task == nullptr) continue;
    table[i].task->slot = static_cast<std::int32_t>(out);
    table[out++] = table[i];
  }
  table.resize(out);
}

void SequenceScheduler::ResumeFrame() { Resume(waits_, false); }
void SequenceScheduler::ResumeFixedStep() { Resume(fixedWaits_, true); }

void SequenceScheduler::CompactTasks() {
  if (passDepth_ != 0 || finishedSinceCompact_ == 0) return;
  finishedSinceCompact_ = 0;
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

std::size_t SequenceScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

}  // namespace engine
