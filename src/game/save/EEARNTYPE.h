// Where a gain of a currency comes from. Passed with every gain so that analytics and powerups can tell
// harvesting from train deliveries; the currency itself ignores it.
#pragma once

#include <cstdint>

namespace pellora {

enum class EEARNTYPE : std::int32_t { RESOURCES = 0, TRAIN = 1, NONE = 2 };

}  // namespace pellora
