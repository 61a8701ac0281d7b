// Registers the congratulations burst (the view and what asks for it on tiles) with the content loader.
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/ui/ShowCongratulations.h"

namespace engine::content {
template <>
struct EnumNames<pellora::ECongratulationsWhen> {
  static constexpr std::pair<const char*, pellora::ECongratulationsWhen> values[] = {
      {"ALWAYS", pellora::ECongratulationsWhen::ALWAYS},
      {"NEW_BIOME", pellora::ECongratulationsWhen::NEW_BIOME},
      {"WORLD_COMPLETE", pellora::ECongratulationsWhen::WORLD_COMPLETE},
      {"ON_CALL", pellora::ECongratulationsWhen::ON_CALL},
  };
};
}  // namespace engine::content

namespace pellora {

void RegisterCongratulationsContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
