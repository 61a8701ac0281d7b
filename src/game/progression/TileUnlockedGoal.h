// Completes when its tile opens: in play, or again while the tile is restored at load.
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class TileUnlockedGoal : public Goal {
 public:
  const char* GoalType() const override { return "TileUnlockedGoal"; }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  engine::EventToken tileToken = 0;
};

}  // namespace pellora
