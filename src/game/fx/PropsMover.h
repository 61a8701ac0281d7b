// Moves a prop along the children of a path object at a constant speed: back and forth along the
// waypoints, or round them in a circle when `isLooping`. Scenes author it; code that builds a mover at
// run time calls Create and then Reset.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace pellora {

class PropsMover : public engine::Component {
 public:
  engine::Ref<engine::GameObject> props;          // the moved object
  engine::Ref<engine::GameObject> pathContainer;  // its direct children are the waypoints, in order
  float speed = 1;                                // units per second
  bool isLooping = false;

  std::vector<engine::Ref<engine::GameObject>> wayPoints;
  int platformIndex = 0;  // the waypoint aimed at
  bool isBackTrack = false;

  void Create(engine::Transform* movedProps, engine::Transform* path);
  // Reads the waypoints again from the path, puts the prop on the first and aims at it.
  void Reset();

  void Start() override;
  void Update() override;

 private:
  int NextIndex();
};

}  // namespace pellora
