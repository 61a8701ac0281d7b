// Opens one tile from a scenario: with the full feedback of an opening in play, or as a restore.
#pragma once

#include "game/progression/ScenarioEvent.h"
#include "game/world/Tile.h"

namespace pellora {

class ScenarioUnlockTile : public ScenarioEvent {
 public:
  Tile* m_Tile = nullptr;

  void Play() override {
    if (m_Tile != nullptr) m_Tile->Activate(false);
  }
  void End() override {
    if (m_Tile != nullptr) m_Tile->Activate(true);
  }
  const char* StepKind() const override { return "ScenarioUnlockTile"; }
};

}  // namespace pellora
