// Registers the visual-feedback components with the content loader, by their content names.
#pragma once

namespace engine::content {
class TypeRegistry;
}

namespace pellora {

void RegisterFxContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
