// Registers the device services' content (the review trigger on tiles, the localisation tables).
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterDeviceContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
