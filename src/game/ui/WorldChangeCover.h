// The short loading moment of a world change: the world selector hands its world over, the screen fades
// to the cover while the old world plays on behind it and every touch lands on the cover, the new world
// is laid out in one frame the player never sees (the cover is drawn whole before it), a few frames more
// let it settle there (the map reported loaded, the player placed, the camera's view arrived there), and
// the cover fades out on the new world. A second travel asked for meanwhile is refused. IsCovering() tells the frames the
// screen is fully covered, which benchmarks count as loading, not play.
#pragma once

#include <cstdint>

#include "engine/core/Sequence.h"
#include "game/ui/View.h"

namespace pellora {

class MapManager;

class WorldChangeCover : public View<WorldChangeCover> {
 public:
  // Authored.
  int m_SettleFrames = 3;  // frames held covered after the load
  float m_MaxSettleSeconds = 0.6f;  // the longest it then waits for the camera's view to arrive

  // Fades in, lays out `worldID` through `mapManager` once covered, and fades out again. False, and
  // nothing done, while a travel is already under way.
  bool Travel(MapManager& mapManager, std::int32_t worldID);
  bool IsTravelling() const { return travelling; }
  // Whether the screen is fully covered (from the frame after the fade-in ended until the fade-out starts).
  bool IsCovering() const { return covering; }

 private:
  static engine::Sequence Run(WorldChangeCover* self, MapManager* mapManager, std::int32_t worldID);

  bool travelling = false;
  bool covering = false;
};

}  // namespace pellora
