// Counts heap allocations while tweens run: running them must not allocate (creating them may).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenSequence.h"
#include "engine/core/Runtime.h"

namespace {
// Shared by the replaced operators below and read by the test as a difference between two moments.
// Relaxed order is enough because only the total matters and nothing else is published through it.
std::atomic<long> g_allocations{0};

// A request for zero bytes asks malloc for one, since malloc(0) may return null and that would
// look like exhausted memory here.
void* Allocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every unaligned form, so that allocation and release always pair up (also under the sanitizers).
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The nothrow forms can't go through Allocate: its bad_alloc would leave a noexcept function and
// terminate the program. They count for themselves and hand back null on failure.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

using namespace engine;

// The tweens loop forever or wait 100 seconds, so none of them ends and gets replaced while the
// count is taken.
TEST(TweenAllocation, RunningTweensAllocateNothing) {
  const long atStart = g_allocations.load();
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  GameObject* card = scene.CreateGameObject("card");
  GameObject* halo = scene.CreateGameObject("halo");
  float value = 0;
  int ticks = 0;
  Tween::Scale(card->transform(), 2, 5).SetLoops(-1, LoopType::Yoyo);
  Tween::LocalRotate(halo->transform(), {0, 0, -90}, 1.25f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental)
      .SetId("halo_welcome_back");
  Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1, 0.5f)
      .SetLoops(-1, LoopType::Restart)
      .OnUpdate([&ticks] { ++ticks; })
      .OnStepComplete([&ticks] { ++ticks; });
  TweenSequence s = runtime.System<TweenManager>().CreateSequence();
  s.Append(Tween::Jump(card->transform(), {1, 0, 1}, 2, 1, 0.8f))
      .AppendCallback([&ticks] { ++ticks; })
      .Append(Tween::Move(halo->transform(), {0, 1, 0}, 0.5f))
      .SetLoops(-1);
  Tween::DelayedCall(100, [] {});
  runtime.Advance(0.5);  // every tween has started

  // The baseline is read only after the half second above, so that whatever creating and starting
  // the tweens allocates stays out of the difference.
  const long before = g_allocations.load();
  ASSERT_GT(before, atStart) << "the counter sees allocations (creating tweens makes some)";
  // Ticks the manager directly, which keeps the rest of the runtime's frame out of the count. 600
  // ticks of 1/60 s make ten seconds, enough for each loop to wrap several times.
  for (int frame = 0; frame < 600; ++frame) runtime.System<TweenManager>().Tick(1.0f / 60, 1.0f / 60);
  EXPECT_EQ(g_allocations.load() - before, 0);
  // Guards against a zero that only means nothing ran: OnUpdate gives about one tick a frame, and
  // the half-second loops and the sequence's callback add the rest.
  EXPECT_GT(ticks, 600);
}

}  // namespace
