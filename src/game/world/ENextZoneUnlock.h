// Whose unlock zone a completed unlock activates next: its own tile's or a named tile's.
#pragma once

#include <cstdint>

namespace pellora {

enum class ENextZoneUnlock : std::int32_t { SELF = 0, CUSTOM = 1 };

}  // namespace pellora
