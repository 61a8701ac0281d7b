// Timed sequences: C++20 coroutines that wait and resume on the main thread, hosted by a component.
//
//   Sequence Blink(Ref<Renderer> r) { while (r) { r->Toggle(); co_await Wait(0.5f); } }
//   handle = StartSequence(Blink(renderer));
//
// A sequence runs at once up to its first wait; waits resume in the runtime's resume pass after Update
// (after each fixed step for NextFixedStep). Nested sequences (`co_await Child();`) run inside their
// parent. Coroutine bodies take their parameters by value and capture nothing by reference. Predicates of
// WaitUntil should capture only pointers or handles (g++ 12 mishandles temporaries that own resources in a
// co_await expression).
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FramePool.h"

namespace engine {

class Component;
class SequenceScheduler;

namespace detail {

enum class WaitKind : std::uint8_t { Ready, Seconds, Realtime, Frame, FixedStep, Until, Done, Running };

struct SequenceTask {
  SequenceScheduler* scheduler = nullptr;
  Component* host = nullptr;
  SequenceTask* prevInHost = nullptr;
  SequenceTask* nextInHost = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  WaitKind kind = WaitKind::Ready;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  double until = 0;
  std::int64_t step = 0;  // frame or fixed step at which the wait began
  bool (*predicate)(const void*) = nullptr;
  const void* predicateContext = nullptr;
  std::int32_t slot = -1;  // index of its entry in the scheduler's wait table while it waits
  std::int32_t freedSlot = -1;  // the entry it was resumed from, reused when it waits again at once
  bool fixedTable = false;
};

}  // namespace detail

class Sequence {
 public:
  struct promise_type {
    detail::SequenceTask* task = nullptr;
    std::coroutine_handle<> continuation;

    // Frames come from the frame pool: starting a sequence in play allocates nothing once warm.
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a child; the parent resumes when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().task = parent.promise().task;
      child.promise().continuation = parent;
      parent.promise().task->leaf = child;
      parent.promise().task->kind = detail::WaitKind::Ready;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() & noexcept { return {handle_}; }
  Awaiter operator co_await() && noexcept { return {handle_}; }

 private:
  friend class SequenceScheduler;
  Handle Release() { return std::exchange(handle_, {}); }
  void Destroy() {
    // Clear first: g++ 12 may run the destructor of a co_await temporary twice.
    Handle h = std::exchange(handle_, {});
    if (h) h.destroy();
  }
  Handle handle_;
};

// A handle to a running sequence; stopping an ended one does nothing.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<detail::SequenceTask> task) : task_(std::move(task)) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<detail::SequenceTask> task_;
};

namespace detail {

struct TimeWait {
  double seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    Suspend(h.promise().task, h);
  }
  void await_resume() const noexcept {}
  void Suspend(SequenceTask* task, std::coroutine_handle<> h) const noexcept;
};

struct StepWait {
  bool fixedStep;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    Suspend(h.promise().task, h);
  }
  void await_resume() const noexcept {}
  void Suspend(SequenceTask* task, std::coroutine_handle<> h) const noexcept;
};

template <class Pred>
struct UntilWait {
  Pred predicate;
  static bool Call(const void* self) { return static_cast<const UntilWait*>(self)->predicate(); }
  bool await_ready() const { return predicate(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    SequenceTask* task = h.promise().task;
    task->kind = WaitKind::Until;
    task->leaf = h;
    task->predicate = &UntilWait::Call;
    task->predicateContext = this;
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes on the first frame at or after `seconds` of game (scaled) time; never in the frame it began.
inline detail::TimeWait Wait(double seconds) { return {seconds, false}; }
// The same in unscaled time: runs on while the time scale is 0.
inline detail::TimeWait WaitRealtime(double seconds) { return {seconds, true}; }
inline detail::StepWait NextFrame() { return {false}; }
inline detail::StepWait NextFixedStep() { return {true}; }
// Resumes in the first resume pass in which `predicate()` holds (at once when it already holds).
template <class Pred>
detail::UntilWait<Pred> WaitUntil(Pred predicate) {
  return {std::move(predicate)};
}

// Owns every running sequence of a runtime and resumes them. Waiting sequences sit in dense tables (one
// entry each: kind, deadline, step), so a resume pass is a linear scan of small entries rather than a walk
// over every sequence's record.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  SequenceHandle Start(Component& host, Sequence sequence);
  void Stop(detail::SequenceTask* task);
  void StopAll(Component& host);
  void StopEverything();

  // Resume pass of a frame (frame, predicate, time and realtime waits) or of a fixed step.
  void ResumeFrame();
  void ResumeFixedStep();

  std::size_t RunningCount() const;

 private:
  struct WaitEntry {
    double until;
    std::int64_t step;
    detail::SequenceTask* task;  // none once the entry was taken or its sequence ended
    detail::WaitKind kind;
  };

  void RunTask(detail::SequenceTask& task);
  void Enqueue(detail::SequenceTask& task);
  void RemoveWait(detail::SequenceTask& task);
  void Finish(detail::SequenceTask& task);
  bool IsReady(const WaitEntry& entry, bool fixedPass) const;
  void Resume(std::vector<WaitEntry>& table, bool fixedPass);
  static void CompactTable(std::vector<WaitEntry>& table);
  void CompactTasks();

  std::vector<std::shared_ptr<detail::SequenceTask>> tasks_;
  std::vector<WaitEntry> waits_;
  std::vector<WaitEntry> fixedWaits_;
  std::size_t finishedSinceCompact_ = 0;
  int passDepth_ = 0;
};

}  // namespace engine
