// What opening a marked tile means for the analytics of unlocking.
#pragma once

#include <cstdint>

namespace pellora {

enum class ETileType : std::int32_t { FIRST_TILE = 0, DISCOVER_BIOME = 1, END_WORLD = 2 };

}  // namespace pellora
