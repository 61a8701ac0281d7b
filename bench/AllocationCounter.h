// Counts heap allocations of the whole program, for benchmarks that promise none per frame. Include it
// in exactly one source file of a benchmark program: it replaces the global operator new and delete.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// While above 0, each allocation prints where it came from to stderr (and counts down): set it from
// the environment (PELLORA_ALLOCATION_TRACES=N) around the measured frames to find an allocation.
inline std::atomic<int> g_tracesLeft{0};
inline void TraceAllocation() {
  if (g_tracesLeft.load(std::memory_order_relaxed) <= 0) return;
  g_tracesLeft.fetch_sub(1, std::memory_order_relaxed);
  void* frames[24];
  const int n = ::backtrace(frames, 24);
  static const char kLine[] = "--- allocation\n";
  (void)!::write(2, kLine, sizeof(kLine) - 1);
  ::backtrace_symbols_fd(frames, n, 2);
}
}  // namespace bench

void* operator new(std::size_t size) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  bench::TraceAllocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
