// Registers the world tooltips and the hints that play them with the content loader.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterWorldTooltipContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
