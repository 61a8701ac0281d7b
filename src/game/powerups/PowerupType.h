// The five kinds of timed boost, with their enum names (the save keys and ad placements are built from
// them) and the names the player reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pellora {

enum class PowerupType : std::int32_t {
  PLAYER_SPEED_UP = 0,
  TOOL_SIZE_UP = 1,
  TOOL_STRENGTH_UP = 2,
  TRAIN_SPEED_UP = 3,
  TRAIN_COLLECT_RESOURCES_UP = 4,
};

inline constexpr std::array<PowerupType, 5> kAllPowerupTypes = {
    PowerupType::PLAYER_SPEED_UP, PowerupType::TOOL_SIZE_UP, PowerupType::TOOL_STRENGTH_UP,
    PowerupType::TRAIN_SPEED_UP, PowerupType::TRAIN_COLLECT_RESOURCES_UP};

// "PLAYER_SPEED_UP" ...; any other value throws std::out_of_range naming "powerupType".
const char* PowerupTypeName(PowerupType powerupType);
// The kind of an enum name, none for an unknown one.
std::optional<PowerupType> PowerupTypeFromName(const std::string& name);

}  // namespace pellora
