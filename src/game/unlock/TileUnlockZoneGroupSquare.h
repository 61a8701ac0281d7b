// The unlock zones of a square tile. Square tiles never link their unlock data, so the group holds no
// zones; its per-side rotations are not defined.
#pragma once

#include "game/unlock/TileUnlockZoneGroup.h"
#include "game/world/EDirectionSquare.h"

namespace pellora {

class TileUnlockZoneGroupSquare : public TileUnlockZoneGroup<EDirectionSquare> {
 public:
  // Not defined for square tiles: logs an error and answers 0.
  float GetRotationByDirection(EDirectionSquare direction) const override;
};

}  // namespace pellora
