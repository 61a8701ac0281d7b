/*
 * Converts powerup kinds to their enum names and back; the lookup by name reuses the forward
 * conversion, so both directions share one set of strings.
 */
#include "game/powerups/PowerupType.h"

#include <stdexcept>

namespace pellora {

const char* PowerupTypeName(PowerupType powerupType) {
  switch (powerupType) {
    case PowerupType::PLAYER_SPEED_UP: return "PLAYER_SPEED_UP";
    case PowerupType::TOOL_SIZE_UP: return "TOOL_SIZE_UP";
    case PowerupType::TOOL_STRENGTH_UP: return "TOOL_STRENGTH_UP";
    case PowerupType::TRAIN_SPEED_UP: return "TRAIN_SPEED_UP";
    case PowerupType::TRAIN_COLLECT_RESOURCES_UP: return "TRAIN_COLLECT_RESOURCES_UP";
  }
  // Reached only by a value outside the enumerators, for example one cast from an integer.
  throw std::out_of_range("powerupType");
}

std::optional<PowerupType> PowerupTypeFromName(const std::string& name) {
  for (PowerupType type : kAllPowerupTypes) {
    if (name == PowerupTypeName(type)) return type;
  }
  return std::nullopt;
}

}  // namespace pellora
