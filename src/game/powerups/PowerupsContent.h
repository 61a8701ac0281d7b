// Registers the powerups (manager, spawner, pickups and their panels, reactors, tile triggers, the bar)
// with the content loader.
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/powerups/PowerupBase.h"
#include "game/powerups/PowerupType.h"

namespace engine::content {
template <>
struct EnumNames<pellora::PowerupType> {
  static constexpr std::pair<const char*, pellora::PowerupType> values[] = {
      {"PLAYER_SPEED_UP", pellora::PowerupType::PLAYER_SPEED_UP},
      {"TOOL_SIZE_UP", pellora::PowerupType::TOOL_SIZE_UP},
      {"TOOL_STRENGTH_UP", pellora::PowerupType::TOOL_STRENGTH_UP},
      {"TRAIN_SPEED_UP", pellora::PowerupType::TRAIN_SPEED_UP},
      {"TRAIN_COLLECT_RESOURCES_UP", pellora::PowerupType::TRAIN_COLLECT_RESOURCES_UP},
  };
};
}  // namespace engine::content

namespace pellora {

void RegisterPowerupsContent(engine::content::TypeRegistry& registry);

// {"_powerupType": "PLAYER_SPEED_UP", "_defaultAddDuration": 3}
bool ReadValue(const engine::content::Json& j, PowerupBase& out, engine::content::ReadContext& ctx);

}  // namespace pellora
