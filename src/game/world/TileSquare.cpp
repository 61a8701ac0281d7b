/*
 * Opens the zones of a square tile's authored sides through its zone group; a group set by
 * authoring is kept, and Init searches the children only when there is none.
 */
#include "game/world/TileSquare.h"

#include "engine/core/GameObject.h"

namespace pellora {

void TileSquare::Init() {
  if (m_TileUnlockZoneGroup == nullptr) {
    m_TileUnlockZoneGroup = gameObject().GetComponentInChildren<ITileUnlockZoneGroup<EDirectionSquare>>(true);
  }
}

void TileSquare::ActivateTileUnlockZoneByDirectionValue(int direction) {
  if (m_TileUnlockZoneGroup != nullptr) {
    m_TileUnlockZoneGroup->ActivateByDirection(static_cast<EDirectionSquare>(direction));
  }
}

void TileSquare::Refresh() {
  if (m_TileUnlockZoneGroup == nullptr) return;
  // Zones close even when the tile cannot unlock.
  m_TileUnlockZoneGroup->DeactivateAll();
  if (!m_CanUnlock) return;
  for (const UnlockData<EDirectionSquare>& data : m_UnlockDatas)
    m_TileUnlockZoneGroup->ActivateByDirection(data.m_Direction);
}

}  // namespace pellora
