/*
 * Connects a hexagonal tile to the zone group among its children, which Init looks up, inactive
 * objects included, and the other operations skip when absent.
 */
#include "game/world/TileHexa.h"

#include "engine/core/GameObject.h"

namespace pellora {

void TileHexa::Init() {
  if (tileUnlockZoneGroup == nullptr) {
    tileUnlockZoneGroup = gameObject().GetComponentInChildren<ITileUnlockZoneGroup<EDirectionHexa>>(true);
  }
}

void TileHexa::ActivateTileUnlockZoneByDirectionValue(int direction) {
  if (tileUnlockZoneGroup != nullptr)
    tileUnlockZoneGroup->ActivateByDirection(static_cast<EDirectionHexa>(direction));
}

void TileHexa::Refresh() {
  if (tileUnlockZoneGroup == nullptr) return;
  // Closing comes before the m_CanUnlock test, so a tile that cannot unlock ends with no zone
  // open.
  tileUnlockZoneGroup->DeactivateAll();
  if (!m_CanUnlock) return;
  for (UnlockData<EDirectionHexa>& data : m_UnlockDatas) {
    tileUnlockZoneGroup->LinkDataByDirection(data.m_Direction, data);
    if (!data.m_DisableOnActivation) tileUnlockZoneGroup->ActivateByDirection(data.m_Direction);
  }
}

void TileHexa::UpdateSave() {
  if (!m_CanUnlock || tileUnlockZoneGroup == nullptr || mapManager == nullptr) return;
  for (const UnlockData<EDirectionHexa>& data : m_UnlockDatas) {
    // A side without objectives never passes this check, so it is not reopened here.
    if (data.ForceCheckUnlockTiles(*mapManager))
      tileUnlockZoneGroup->UnlockByDirection(data.m_Direction, true);
  }
}

}  // namespace pellora
