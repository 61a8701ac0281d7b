// Registers the unlocking module's components (zones, their groups, interactable areas and markers, the
// objective label) with the content loader.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterUnlockContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
