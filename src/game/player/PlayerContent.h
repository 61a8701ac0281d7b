// Registers the player's input components with the content loader, by their content names.
#pragma once

namespace engine::content {
class TypeRegistry;
}

namespace pellora {

// The player, its detection and its tool (with the ToolSO data asset) beside the input components.
void RegisterPlayerContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
