// Memory for the objects and components of scenes: a world holds hundreds of thousands of small ones,
// made together when it loads and dropped together when it goes. They are carved from 64 KiB chunks in
// size classes of 16 bytes (up to 1 KiB) and their slots kept on free lists for the next world, so
// that a load costs a pointer pop per object rather than a trip through the general heap, and a world
// change reuses what the last world left. Chunks are taken from the global heap (a heap counter sees
// them) and never given back. Each thread has its own free lists; a slot may be freed on any thread.
// Under AddressSanitizer every object goes to the heap on its own, so that a use after free is caught.
#pragma once

#include <cstddef>

namespace engine {

class ObjectPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* slot, std::size_t size) noexcept;
};

}  // namespace engine
