/*
 * Opens the authored tiles in list order, through a sequence in play and in a single frame on
 * restore.
 */
#include "game/progression/ScenarioUnlockTiles.h"

#include "game/world/Tile.h"

namespace pellora {

void ScenarioUnlockTiles::Play() {
  StartSequence(UnlockOneByOne(m_Tiles, m_DelayBetweenActivation));
}

void ScenarioUnlockTiles::End() {
  for (const engine::Ref<Tile>& ref : m_Tiles) {
    if (Tile* tile = ref.Get()) tile->Activate(true);
  }
}

// Works on its own copy of the list, so changing m_Tiles does not disturb a running reveal.
engine::Sequence ScenarioUnlockTiles::UnlockOneByOne(std::vector<engine::Ref<Tile>> tiles, float delay) {
  for (const engine::Ref<Tile>& ref : tiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr) continue;
    tile->Activate(false);
    co_await engine::WaitRealtime(delay);
  }
}

}  // namespace pellora
