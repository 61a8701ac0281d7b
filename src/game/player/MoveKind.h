// The character's animation and effects state: what it is doing, which sets the "Walk" animator value,
// the dust, splashes and fly trail, and whether it may harvest.
#pragma once

#include <cstdint>

namespace pellora {

enum class MoveKind : std::int32_t { Idle = 0, IdleSwim = 1, Walk = 2, Swim = 3, Zip = 4, Fly = 5 };

}  // namespace pellora
