// Walks an object (its pivot) from waypoint to waypoint at a steady speed: travellers use it for their
// walking legs. On the flat it goes straight between the waypoints' positions, heights included; with
// adjustHeight it keeps its feet on the "Walkable" ground instead, stepping up at once and falling with
// growing speed. Each waypoint raises OnStartMove when the walk towards it begins; the end of the walk
// (the pivot placed exactly as the last waypoint) raises OnEndMove. With isInitializing the pivot is put
// at the last waypoint at once and both events are raised in the same call.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"

namespace engine {
class Transform;
}

namespace pellora {

class WaypointsFollower : public engine::Component {
 public:
  // The heading turns by frame time times this towards where the walker goes.
  static constexpr float TurnRate = 16.0f;
  // Closer than this to its waypoint the walker turns to the waypoint's own facing instead.
  static constexpr float TurnThreshold = 0.05f;
  // Falling: the speed grows by frame time times FallAcceleration per frame, at most MaxFallStep a frame.
  static constexpr float FallAcceleration = 16.0f;
  static constexpr float MaxFallStep = 6.0f;
  // The ground is looked for from this far above the walker's height.
  static constexpr float GroundProbeHeight = 4.0f;

  // Authored.
  float speed = 3.0f;  // world units per second
  engine::Transform* pivot = nullptr;
  bool adjustHeight = false;

  void Awake() override;

  // Stops a walk in progress and walks `waypoints` in order (see the class comment). A list without
  // waypoints ends at once where the pivot stands.
  void FollowWaypoints(const std::vector<engine::Transform*>& waypoints, bool isInitializing);
  bool IsWalking() const { return walkSequence.IsRunning(); }

  engine::Event<bool> OnStartMove;
  engine::Event<bool> OnEndMove;

 private:
  static engine::Sequence Walk(WaypointsFollower* self, std::vector<engine::Transform*> waypoints);
  static engine::Sequence WalkOnGround(WaypointsFollower* self, std::vector<engine::Transform*> waypoints);
  void Face(const glm::vec3& position, const glm::vec3& target, const glm::vec3& targetFacing,
            float legLength);
  void PlaceAtLast(const engine::Transform& last);

  engine::SequenceHandle walkSequence;
  int walkableMask = 0;
};

}  // namespace pellora
