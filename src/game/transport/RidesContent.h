// Registers the rides of the transport module (ziplines and their groups, users, animator and hints;
// slingshots, their users, animation relay and elastic; the player's rides) with the content loader.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterRidesContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
