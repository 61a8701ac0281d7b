// The six sides of a pointy-top hexagonal tile. "Top" is toward +z in the world.
#pragma once

#include <cstdint>

namespace pellora {

enum class EDirectionHexa : std::int32_t {
  TOP_LEFT = 0,
  TOP_RIGHT = 1,
  LEFT = 2,
  RIGHT = 3,
  BOTTOM_LEFT = 4,
  BOTTOM_RIGHT = 5,
};

}  // namespace pellora
