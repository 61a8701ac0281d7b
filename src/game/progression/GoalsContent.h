// Registers the goals (every kind, the delivery zone, the panels and animators that show a composite's
// progress) and the goal reactions with the content loader.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

void RegisterGoalsContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
