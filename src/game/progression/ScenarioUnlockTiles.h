// Opens tiles one after another from a scenario, m_DelayBetweenActivation apart in real (unscaled) time,
// so that a slowed game still shows the reveal at its pace. Restoring opens them all at once. Tiles that
// no longer exist are skipped.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/progression/ScenarioEvent.h"

namespace pellora {

class Tile;

class ScenarioUnlockTiles : public ScenarioEvent {
 public:
  float m_DelayBetweenActivation = 0.1f;
  std::vector<engine::Ref<Tile>> m_Tiles;

  void Play() override;
  void End() override;
  const char* StepKind() const override { return "ScenarioUnlockTiles"; }

 private:
  static engine::Sequence UnlockOneByOne(std::vector<engine::Ref<Tile>> tiles, float delay);
};

}  // namespace pellora
