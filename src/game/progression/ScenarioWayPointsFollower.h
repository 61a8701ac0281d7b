// Walks a path circuit's follower along authored waypoints from a scenario (a shepherd stepping off his
// path to a repaired bridge): its own spline movement is switched off, it walks each leg at m_Speed units
// a second turning towards the waypoint's facing, stops at the last one and then stays pinned there until
// the step is stopped. Restoring puts it at the last waypoint at once (and keeps it there).
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/progression/ScenarioEvent.h"

namespace engine {
class Transform;
}

namespace pellora {

class Track;

class ScenarioWayPointsFollower : public ScenarioEvent {
 public:
  static constexpr float TurnRate = 8.0f;  // the heading turn's factor per second

  float m_Speed = 5.0f;
  Track* m_StartTrack = nullptr;
  std::vector<engine::Transform*> m_WayPoints;

  void Play() override;
  void Stop() override { sequence.Stop(); }
  void End() override;
  const char* StepKind() const override { return "ScenarioWayPointsFollower"; }

  bool IsRunning() const { return sequence.IsRunning(); }

  // Each waypoint the walker reaches in play, by index (what traces listen to).
  engine::Event<std::size_t> OnWayPointReached;

 private:
  engine::GameObject* Walker() const;
  std::vector<engine::Ref<engine::GameObject>> WayPointObjects() const;
  static void StopFollowing(engine::GameObject& walker);
  static engine::Sequence Walk(ScenarioWayPointsFollower* self, engine::Ref<engine::GameObject> walker,
                               std::vector<engine::Ref<engine::GameObject>> points, float speed);
  static engine::Sequence PinAtEnd(ScenarioWayPointsFollower* self, engine::Ref<engine::GameObject> last);

  engine::SequenceHandle sequence;
};

}  // namespace pellora
