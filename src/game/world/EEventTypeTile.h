// The moments of a tile that feedback animations can be attached to.
#pragma once

#include <cstdint>

namespace pellora {

enum class EEventTypeTile : std::int32_t { OnUnlock = 0 };

}  // namespace pellora
