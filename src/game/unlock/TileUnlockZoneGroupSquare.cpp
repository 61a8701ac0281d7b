/*
 * Supplies the angle that the shared group code requires; a zone linked anyway would get an
 * unturned pivot.
 */
#include "game/unlock/TileUnlockZoneGroupSquare.h"

namespace pellora {

float TileUnlockZoneGroupSquare::GetRotationByDirection(EDirectionSquare direction) const {
  engine::Log::Error("[TileUnlockZoneGroupSquare] GetRotationByDirection is not implemented for square tiles (" +
                     DirectionName(direction) + ").");
  return 0;
}

}  // namespace pellora
