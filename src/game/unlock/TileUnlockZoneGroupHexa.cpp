/*
 * Picks the authored pivot angle that belongs to a hexagonal side.
 */
#include "game/unlock/TileUnlockZoneGroupHexa.h"

namespace pellora {

float TileUnlockZoneGroupHexa::GetRotationByDirection(EDirectionHexa direction) const {
  switch (direction) {
    case EDirectionHexa::TOP_LEFT:
      return m_TopLefRot;
    case EDirectionHexa::TOP_RIGHT:
      return m_TopRightRot;
    case EDirectionHexa::LEFT:
      return m_LeftRot;
    case EDirectionHexa::RIGHT:
      return m_RightRot;
    case EDirectionHexa::BOTTOM_LEFT:
      return m_BottomLeftRot;
    case EDirectionHexa::BOTTOM_RIGHT:
      return m_BottomRightRot;
  }
  // Reached for a value outside the six named sides, which gets an unturned pivot.
  return 0;
}

}  // namespace pellora
