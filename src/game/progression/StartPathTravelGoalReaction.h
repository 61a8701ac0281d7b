// Starts a walker along its path once a goal completes: in play it sets off from the start; when the
// goal was complete before the last quit, the walker stands at the end of its path right after the load.
// It tries again whenever the walker is created or its path grows, so the order of those does not matter.
#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {

class Circuit;
class Goal;
class Track;
class TrackFollower;

class StartPathTravelGoalReaction : public engine::Component {
 public:
  // Authored.
  Track* firstTrack = nullptr;
  Goal* goal = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  TrackFollower* Follower() const { return trackFollower.Get(); }
  // (completed, completed while initialising)
  std::pair<bool, bool> IsGoalComplete() const { return isGoalComplete; }

  // Every walker this reaction set off or placed (the traces of the headless runner).
  static inline engine::Event<StartPathTravelGoalReaction&, bool> OnAnyPathStarted;

 private:
  void SubscribeCircuit();
  void TryStart();

  engine::Ref<Track> track;
  engine::Ref<Goal> watchedGoal;
  engine::Ref<Circuit> circuit;
  engine::Ref<TrackFollower> trackFollower;
  std::pair<bool, bool> isGoalComplete{false, false};
  engine::EventToken goalToken = 0;
  engine::EventToken followerToken = 0;
  engine::EventToken pathToken = 0;
  bool started = false;
};

}  // namespace pellora
