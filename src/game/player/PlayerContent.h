// Registers the player's input components with the content loader, by their content names.
#pragma once

namespace engine::content {
class TypeRegistry;
}

namespace pellora {

void RegisterPlayerContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
