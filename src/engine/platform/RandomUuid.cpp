/*
 * Builds random version-4 UUID text and tests text for that same shape. The string form fills its
 * own buffer through the buffer form, so both take their bits from one process-wide generator
 * guarded by a mutex.
 */
#include "engine/platform/RandomUuid.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <random>

namespace engine::platform {
namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

// `out` must have room for 36 characters.
void WriteRandomUuidV4(char* out) {
  // Seeded once from the system's entropy source; a 64-bit generator gives the 122 random bits in two draws.
  static std::mutex mutex;
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::array<std::uint8_t, 16> bytes{};
  {
    // Held for the two draws only; the formatting below works on local bytes.
    std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
      std::uint64_t value = generator();
      for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(value >> (8 * j));
    }
  }
  // For example 0xAB becomes 0x4B, so the third group starts with '4'.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where
    // IsCanonicalUuid expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
    *out++ = kHex[bytes[i] >> 4];
    *out++ = kHex[bytes[i] & 0x0F];
  }
}

std::string RandomUuidV4() {
  std::string text(36, '\0');
  WriteRandomUuidV4(text.data());
  return text;
}

// Upper-case digits fail, so equal UUIDs that pass are also equal as text.
bool IsCanonicalUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine::platform
