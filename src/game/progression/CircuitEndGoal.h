// Completes when the follower of a circuit (a train, a walker) reaches the real end of the full circuit:
// the end of a circuit that is still growing does not count. At load a follower restored at its end
// completes it at once, with the flag of its creation.
#pragma once

#include "game/progression/Goal.h"

namespace pellora {

class Track;
class TrackFollower;

class CircuitEndGoal : public Goal {
 public:
  Track* firstTrack = nullptr;  // authored: the first piece of the circuit

  const char* GoalType() const override { return "CircuitEndGoal"; }
  TrackFollower* Follower() const { return trackFollower.Get(); }

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnFollower(TrackFollower* follower, bool isInitializing);
  void OnReachEnd(bool realEnd, bool isInitializing);

  engine::Ref<Track> track;
  engine::Ref<TrackFollower> trackFollower;
  engine::EventToken followerToken = 0;
  engine::EventToken reachToken = 0;
};

}  // namespace pellora
