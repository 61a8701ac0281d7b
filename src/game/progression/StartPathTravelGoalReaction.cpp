/*
 * Starts or places a follower once two things are known: the goal has completed and the first
 * track has produced a follower. Awake and Start subscribe to the goal, the track and its circuit;
 * those callbacks record what arrived and call TryStart, which returns until both are present, so
 * either may come first.
 */
#include "game/progression/StartPathTravelGoalReaction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progression/Goal.h"
#include "game/transport/Circuit.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"

namespace pellora {

void StartPathTravelGoalReaction::Awake() {
  if (firstTrack == nullptr || goal == nullptr) {
    engine::Log::Error("[StartPathTravelGoalReaction] " + gameObject().name() + " needs a first track and a goal");
    return;
  }
  track = firstTrack;
  watchedGoal = goal;
  // The callbacks capture a Ref and check it on each call, so a late event finds null instead of a
  // destroyed reaction.
  engine::Ref<StartPathTravelGoalReaction> self(this);
  goalToken = goal->OnGoalComplete().Add([self](IGoal&, bool isInitializing) {
    StartPathTravelGoalReaction* reaction = self.Get();
    if (reaction == nullptr) return;
    reaction->isGoalComplete = {true, isInitializing};
    reaction->TryStart();
  });
  followerToken = firstTrack->OnAfterTrackFollowerInstantiation.Add([self](TrackFollower* follower, bool) {
    StartPathTravelGoalReaction* reaction = self.Get();
    if (reaction == nullptr) return;
    reaction->trackFollower = follower;
    reaction->TryStart();
  });
  SubscribeCircuit();
}

// The start track creates its circuit when it is created; a track created after this reaction has it by
// the first frame.
void StartPathTravelGoalReaction::Start() {
  SubscribeCircuit();
  if (track.Get() != nullptr && circuit.Get() == nullptr) {
    engine::Log::Error("[StartPathTravelGoalReaction] " + gameObject().name() + ": the first track starts no circuit");
  }
}

void StartPathTravelGoalReaction::SubscribeCircuit() {
  Track* t = track.Get();
  // Awake and Start both come here; a circuit already held ends the second call, so OnPathUpdated
  // is subscribed once.
  if (t == nullptr || circuit.Get() != nullptr || t->GetCircuit() == nullptr) return;
  circuit = t->GetCircuit();
  engine::Ref<StartPathTravelGoalReaction> self(this);
  pathToken = circuit.Get()->OnPathUpdated.Add([self](bool) {
    if (StartPathTravelGoalReaction* reaction = self.Get()) reaction->TryStart();
  });
}

void StartPathTravelGoalReaction::OnDestroy() {
  if (Goal* g = watchedGoal.Get()) g->OnGoalComplete().Remove(goalToken);
  if (Track* t = track.Get()) t->OnAfterTrackFollowerInstantiation.Remove(followerToken);
  if (Circuit* c = circuit.Get()) c->OnPathUpdated.Remove(pathToken);
}

void StartPathTravelGoalReaction::TryStart() {
  TrackFollower* follower = trackFollower.Get();
  if (follower == nullptr || !isGoalComplete.first) return;
  // {true, true} places the follower at the end, {true, false} sets it travelling.
  if (isGoalComplete.second) {
    follower->SetEndTravel();
  } else {
    follower->StartTravel();
  }
  // Later calls repeat the movement call above, but the event is raised only the first time.
  if (!started) {
    started = true;
    OnAnyPathStarted.Invoke(*this, isGoalComplete.second);
  }
}

}  // namespace pellora
