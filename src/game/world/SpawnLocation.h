// Marks the tile on which the player starts in a world that has no saved last unlocked tile.
#pragma once

#include "engine/core/Component.h"

namespace pellora {

class SpawnLocation : public engine::Component {};

}  // namespace pellora
