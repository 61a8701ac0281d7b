/*
 * Serves small blocks from per-thread free lists and larger ones from the global heap. Allocate
 * and Free each derive the list from the size passed, so both calls must get the same size for a
 * block. A thread's lists are released when it ends.
 */
#include "engine/core/FramePool.h"

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB

struct FreeLists {
  std::vector<void*> lists[kClasses];
  ~FreeLists() {
    for (auto& list : lists) {
      for (void* block : list) ::operator delete(block, std::align_val_t{alignof(std::max_align_t)});
    }
  }
};

FreeLists& Lists() {
  thread_local FreeLists lists;
  return lists;
}

// 65 bytes give class 1, 4096 give class 63, and 4097 give class 64, which has no list.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace

// Under AddressSanitizer every block goes back to the heap at once, so that a use after free is still
// caught there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

void* FramePool::Allocate(std::size_t size) {
  const std::size_t c = kRecycle ? ClassOf(size) : kClasses;
  if (c >= kClasses) return ::operator new(size, std::align_val_t{alignof(std::max_align_t)});
  std::vector<void*>& list = Lists().lists[c];
  if (!list.empty()) {
    void* block = list.back();
    list.pop_back();
    return block;
  }
  // Takes the full class size, as a later request of this class may be larger.
  return ::operator new((c + 1) * kGranule, std::align_val_t{alignof(std::max_align_t)});
}

void FramePool::Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t c = kRecycle ? ClassOf(size) : kClasses;
  if (c >= kClasses) {
    ::operator delete(block, std::align_val_t{alignof(std::max_align_t)});
    return;
  }
  try {
    // Growing the list may throw; the block then goes to the heap.
    Lists().lists[c].push_back(block);
  } catch (...) {
    ::operator delete(block, std::align_val_t{alignof(std::max_align_t)});
  }
}

}  // namespace engine
