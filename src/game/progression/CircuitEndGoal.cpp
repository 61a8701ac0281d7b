/*
 * Follows a two-stage subscription: first to the track, to learn when its follower is created,
 * then to that follower, to learn when it reaches the end. Both stages pass the initializing flag
 * through to Complete. Only one follower is watched at a time, the latest one reported.
 */
#include "game/progression/CircuitEndGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"

namespace pellora {

void CircuitEndGoal::OnAwake() {
  if (firstTrack == nullptr) {
    engine::Log::Error("[CircuitEndGoal] " + gameObject().name() + " has no first track; it never completes");
    return;
  }
  track = firstTrack;
  engine::Ref<CircuitEndGoal> self(this);
  followerToken = firstTrack->OnAfterTrackFollowerInstantiation.Add([self](TrackFollower* follower, bool isInitializing) {
    if (CircuitEndGoal* goal = self.Get()) goal->OnFollower(follower, isInitializing);
  });
}

void CircuitEndGoal::OnDestroy() {
  if (Track* t = track.Get()) t->OnAfterTrackFollowerInstantiation.Remove(followerToken);
  if (TrackFollower* f = trackFollower.Get()) f->OnReachEnd.Remove(reachToken);
}

void CircuitEndGoal::OnFollower(TrackFollower* follower, bool isInitializing) {
  if (follower == nullptr) return;
  // The token belongs to the previous follower, so it is removed there before the reference moves
  // on.
  if (TrackFollower* previous = trackFollower.Get()) previous->OnReachEnd.Remove(reachToken);
  trackFollower = follower;
  // A follower may already stand at its end when it is announced, so its state is asked for
  // instead of waiting for an event.
  const auto [reached, realEnd] = follower->HasReachedEnd();
  if (reached && realEnd) {
    Complete(isInitializing);
    return;
  }
  engine::Ref<CircuitEndGoal> self(this);
  reachToken = follower->OnReachEnd.Add([self](bool real, bool initializing) {
    if (CircuitEndGoal* goal = self.Get()) goal->OnReachEnd(real, initializing);
  });
}

void CircuitEndGoal::OnReachEnd(bool realEnd, bool isInitializing) {
  // The subscription stays in place here, so a later arrival at the real end still completes the
  // goal.
  if (!realEnd) return;
  if (TrackFollower* f = trackFollower.Get()) f->OnReachEnd.Remove(reachToken);
  reachToken = 0;
  Complete(isInitializing);
}

}  // namespace pellora
