// Whether a player skin can be seen, bought or worn; saved in the global store by its name.
#pragma once

#include <cstdint>

namespace pellora {

enum class PlayerSkinLockState : std::int32_t { Locked = 0, Unlocked = 1, Owned = 2 };

}  // namespace pellora
