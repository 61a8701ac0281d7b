// Plays a waypoint walker's moves on an animator: the walk trigger when a walk towards a waypoint
// starts, the idle trigger when the walk ends. An empty trigger name leaves that move without animation.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace pellora {

class WaypointsFollower;

class WaypointsFollowerAnimator : public engine::Component {
 public:
  // Authored.
  WaypointsFollower* waypointsFollower = nullptr;
  engine::Animator* animator = nullptr;
  std::string triggerIdle;
  std::string triggerWalk;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Fire(bool enabled, int hash);

  engine::Ref<WaypointsFollower> follower;
  bool idleEnabled = false;
  bool walkEnabled = false;
  int idleHash = 0;
  int walkHash = 0;
  engine::EventToken startToken = 0;
  engine::EventToken endToken = 0;
};

}  // namespace pellora
