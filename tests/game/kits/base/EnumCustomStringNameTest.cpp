/*
 * Checks the lookup between enum members and custom names in both directions, with a test enum
 * whose table deliberately leaves one member out.
 */
#include "game/kits/base/EnumCustomStringName.h"

#include <gtest/gtest.h>

namespace pellora {

enum class ETestHub { STATION, RESERVOIR, DEPOT };

template <>
struct EnumCustomStringNames<ETestHub> {
  static constexpr EnumCustomStringName<ETestHub> table[] = {{ETestHub::STATION, "station"},
                                                             {ETestHub::RESERVOIR, "water_tower"}};
};

namespace {

// Being static_asserts, these also require both lookups to work at compile time.
static_assert(GetCustomName(ETestHub::RESERVOIR) == "water_tower");
static_assert(FromCustomName<ETestHub>("station") == ETestHub::STATION);

TEST(EnumCustomStringName, MembersWithoutAnEntryHaveNoCustomName) {
  EXPECT_EQ(GetCustomName(ETestHub::DEPOT), std::nullopt);
  // The search goes by custom name, so the member's own spelling finds nothing.
  EXPECT_EQ(FromCustomName<ETestHub>("STATION"), std::nullopt);
}

}  // namespace
}  // namespace pellora
