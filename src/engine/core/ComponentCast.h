// The cast that component lookups use (GetComponent and its kin, injection): a dynamic_cast whose answer
// is remembered per dynamic type. Within one complete type the offset from its Component part to its T
// part never changes, so after the first cast of a type the answer is one table probe instead of a
// walk of the class tree; a world's build and tile registration ask it millions of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return component;
  } else {
    if (component == nullptr) return nullptr;
    struct Entry {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
      bool is = false;
    };
    // Direct-mapped by the type's identity; a collision only costs another dynamic_cast.
    constexpr std::size_t kEntries = 64;
    static thread_local Entry cache[kEntries];
    const std::type_info* type = &typeid(*component);
    Entry& entry = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kEntries];
    if (entry.type != type) {
      T* cast = dynamic_cast<T*>(component);
      entry.type = type;
      entry.is = cast != nullptr;
      entry.offset = cast != nullptr ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
      return cast;
    }
    return entry.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + entry.offset) : nullptr;
  }
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
