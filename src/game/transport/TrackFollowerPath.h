// A walker on a path circuit: it follows the spline across the map but keeps its feet on the ground,
// easing its height towards the "Walkable" surface a little ahead of it, and stays upright.
#pragma once

#include <glm/vec3.hpp>

#include "game/transport/TrackFollower.h"

namespace pellora {

class TrackFollowerPath : public TrackFollower {
 public:
  void FixedUpdate() override;

 protected:
  void InitPos(bool isInitializing) override;

 private:
  void Flatten();

  glm::vec3 lastPosition{0.0f};
  float lastHeight = 0;
  int layerMask = 0;
};

}  // namespace pellora
