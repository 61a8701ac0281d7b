// rapidjson's reader (header only: the native and the browser builds compile it alike), included
// through here, and what its callers share. Its stack adds to a null pointer before its first allocation (internal::Stack::Reserve
// in 1.1.0), which every compiler handles as intended but clang's pointer-overflow check reports: that
// one check is left out of the library's own functions.
#pragma once

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine::content {

// Whether every byte of the text is ASCII: such a text is valid UTF-8 as it stands, and the reader's
// check of each character (a sixth of its time) can be left out.
inline bool IsAscii(const char* text, std::size_t length) {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + i, 8);
    bits |= word;
  }
  for (; i < length; ++i) bits |= static_cast<unsigned char>(text[i]);
  return (bits & 0x8080808080808080ull) == 0;
}

}  // namespace engine::content
