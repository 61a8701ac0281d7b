// Registers the interface elements of the ads (the rewarded button) with the content loader.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterAdsContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
