/*
 * Checks every variant in one pass, so several may share a kind, and a kind without variants hides
 * them all.
 */
#include "game/world/TileVisualSwitcher.h"

namespace pellora {

void TileVisualSwitcher::Switch(ETypeTile eTypeTile) {
  for (const TypeTile& variant : m_TypeTiles) {
    const bool shown = variant.m_TypeTile == eTypeTile;
    if (variant.m_TileObj != nullptr) variant.m_TileObj->SetActive(shown);
    if (variant.m_Collider != nullptr) variant.m_Collider->SetEnabled(shown);
  }
}

}  // namespace pellora
