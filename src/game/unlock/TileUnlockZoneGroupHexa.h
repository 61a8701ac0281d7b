// The unlock zones of a hexagonal tile; each side's pivot is turned by its authored angle.
#pragma once

#include "game/unlock/TileUnlockZoneGroup.h"
#include "game/world/EDirectionHexa.h"

namespace pellora {

class TileUnlockZoneGroupHexa : public TileUnlockZoneGroup<EDirectionHexa> {
 public:
  // Authored, degrees about the vertical axis.
  float m_TopLefRot = 0;
  float m_TopRightRot = 0;
  float m_LeftRot = 0;
  float m_RightRot = 0;
  float m_BottomLeftRot = 0;
  float m_BottomRightRot = 0;

  float GetRotationByDirection(EDirectionHexa direction) const override;
};

}  // namespace pellora
