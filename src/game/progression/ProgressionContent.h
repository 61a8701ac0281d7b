// Registers the progression module's content types (scenarios and their steps, event zones) with the
// content loader.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterProgressionContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
