// Recycled memory for the small blocks the game makes and drops all the time: the frames of timed
// sequences and their bookkeeping. Blocks are kept in free lists by size class (multiples of 64 bytes up
// to 4 KiB) and handed out again, so that starting sequences in play allocates nothing once the peak
// need has been met. Larger blocks go to the global heap. Each thread has its own lists; a block is
// returned on the thread that took it (sequences live on the main thread).
#pragma once

#include <cstddef>
#include <new>

namespace engine {

class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

// A standard allocator over the frame pool, for std::allocate_shared and containers of small nodes.
template <class T>
struct FramePoolAllocator {
  using value_type = T;
  FramePoolAllocator() = default;
  template <class U>
  FramePoolAllocator(const FramePoolAllocator<U>& /*other*/) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(FramePool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FramePool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const FramePoolAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

}  // namespace engine
