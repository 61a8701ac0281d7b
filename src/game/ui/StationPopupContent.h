// The content types of the station popup: the view and its rows.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterStationPopupContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
