#include "engine/core/ObjectPool.h"

#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // up to 1 KiB
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeSlot {
  FreeSlot* next;
};

struct Lists {
  FreeSlot* free[kClasses] = {};
  // The unused end of the chunk being carved, per class.
  char* carve[kClasses] = {};
  char* carveEnd[kClasses] = {};
};

Lists& ThreadLists() {
  thread_local Lists lists;
  return lists;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace

void* ObjectPool::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses) return ::operator new(size);
  Lists& lists = ThreadLists();
  if (FreeSlot* slot = lists.free[c]) {
    // The slots a world left are scattered over its chunks: the next one is fetched while this one is
    // filled, so that a load on the last world's memory does not wait on each slot in turn.
    lists.free[c] = slot->next;
    if (slot->next != nullptr) __builtin_prefetch(slot->next, 0, 1);
    return slot;
  }
  const std::size_t slotBytes = (c + 1) * kGranule;
  if (lists.carve[c] == nullptr || lists.carve[c] + slotBytes > lists.carveEnd[c]) {
    lists.carve[c] = static_cast<char*>(::operator new(kChunkBytes));
    lists.carveEnd[c] = lists.carve[c] + kChunkBytes;
  }
  void* slot = lists.carve[c];
  lists.carve[c] += slotBytes;
  return slot;
}

void ObjectPool::Free(void* slot, std::size_t size) noexcept {
  if (slot == nullptr) return;
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses) {
    ::operator delete(slot);
    return;
  }
  Lists& lists = ThreadLists();
  auto* free = static_cast<FreeSlot*>(slot);
  free->next = lists.free[c];
  lists.free[c] = free;
}

}  // namespace engine
