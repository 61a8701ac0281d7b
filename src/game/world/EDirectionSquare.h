// The four sides of a square tile. "Top" is toward +z in the world.
#pragma once

#include <cstdint>

namespace pellora {

enum class EDirectionSquare : std::int32_t { TOP = 0, LEFT = 1, RIGHT = 2, BOTTOM = 3 };

}  // namespace pellora
