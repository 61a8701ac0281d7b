// The shapes of track piece that a tile model can show.
#pragma once

#include <cstdint>

namespace pellora {

enum class ETrackShapeType : std::int32_t {
  FORWARD = 0,
  TURN_LEFT = 1,
  TURN_RIGHT = 2,
  SEMI = 3,
  TURN_QUICK = 4,
  QUARTER = 5,
  NONE = 6,
};

}  // namespace pellora
