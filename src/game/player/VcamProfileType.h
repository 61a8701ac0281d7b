// The camera profiles the game switches between: the usual follow view and a closer one.
#pragma once

#include <cstdint>

namespace pellora {

enum class VcamProfileType : std::int32_t {
  NORMAL_FOLLOW = 0,
  ZOOM_FOLLOW = 1,
};

}  // namespace pellora
