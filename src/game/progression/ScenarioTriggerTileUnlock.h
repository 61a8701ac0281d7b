// Opens what one side of a tile would open when paid, without its price: the next tiles of the tile's
// unlock data for m_Direction, one after another m_Delay apart in game time (the neighbours in that
// direction for an automatic entry). Stopping or restoring opens them all at once, as a restore.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"
#include "game/progression/ScenarioEvent.h"
#include "game/world/EDirectionHexa.h"

namespace pellora {

class MapManager;
class Tile;
class TileHexa;

class ScenarioTriggerTileUnlock : public ScenarioEvent, public engine::di::Injectable {
 public:
  TileHexa* m_Tile = nullptr;
  EDirectionHexa m_Direction = EDirectionHexa::RIGHT;
  float m_Delay = 0.05f;

  void Inject(const engine::di::Container& container) override;

  void Play() override;
  void Stop() override;
  void End() override { Stop(); }
  const char* StepKind() const override { return "ScenarioTriggerTileUnlock"; }

  // The tiles the side opens, in order (empty, logged, when the tile has no unlock data for it).
  std::vector<engine::Ref<Tile>> NextTiles() const;

 private:
  static engine::Sequence UnlockOneByOne(std::vector<engine::Ref<Tile>> tiles, float delay);

  MapManager* mapManager = nullptr;
};

}  // namespace pellora
