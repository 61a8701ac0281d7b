// A scripted character (not the player) that makes a journey of legs in their authored order: wait, walk
// waypoints, ride a path circuit, slide down a zipline, be shot by a slingshot. Something in the world
// starts it (bound callbacks: [{"object": "...", "operation": "StartTravel"}], a goal's reaction passing
// its restoring flag); each leg's end starts the next, and the end of the last raises OnTravelComplete.
// With isInitializing every leg jumps to its end in the same call (no wait, no walk, no ride), so that a
// restored world shows the traveller where its journey ended. Nothing is saved.
//
// The legs are carried out by components authored beside it (its waypoint follower, track follower,
// zipline user and slingshot user), whose moves it applies to their pivots. A zipline leg whose zipline
// is not activated yet waits for it. Faults: a traveller without legs, a leg without what it names or
// without its carrier is reported when the traveller wakes, naming it, and that traveller never travels.
// A start asked for while a leg runs is ignored (the journey is under way); one asked for once the
// journey is over raises the completion again at once. Destroyed mid-leg, it leaves no handler behind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/transport/TravelPartData.h"

namespace pellora {

class SlingshotUser;
class TrackFollower;
class WaypointsFollower;
class ZiplineUser;

class Traveller : public engine::Component {
 public:
  // Authored.
  TrackFollower* trackFollower = nullptr;
  ZiplineUser* ziplineUser = nullptr;
  SlingshotUser* slingshotUser = nullptr;
  WaypointsFollower* waypointsFollower = nullptr;
  std::vector<TravelPartData> travelParts;

  void Awake() override;
  void OnDestroy() override;

  // Goes on with the next leg (the first on a fresh traveller); see the class comment.
  void StartTravel(bool isInitializing);
  // "StartTravel": as in play; with the flag, as the caller says.
  bool InvokeOperation(const std::string& name) override;
  bool InvokeFlaggedOperation(const std::string& name, bool isInitializing) override;

  // The next leg to run.
  int TravelIndex() const { return travelIndex; }
  bool IsTravelling() const { return legRunning; }
  bool IsComplete() const {
    return !skipped && !legRunning && travelIndex >= static_cast<int>(travelParts.size());
  }
  // False for a traveller whose legs cannot all be carried out (reported when it woke).
  bool IsValid() const { return !skipped; }
  // A zipline leg waiting for its zipline to be activated.
  const pellora::Zipline* PendingZipline() const { return pendingZipline.Get(); }

  engine::Event<bool> OnTravelComplete;

  // Every traveller's legs and journeys, for tools watching the whole game (the headless runner's trace):
  // (traveller, leg index, leg, isInitializing).
  static inline engine::Event<Traveller&, int, const TravelPartData&, bool> OnAnyLegStarted;
  static inline engine::Event<Traveller&, int, const TravelPartData&, bool> OnAnyLegEnded;
  static inline engine::Event<Traveller&, bool> OnAnyTravelComplete;

 private:
  void NextLeg(bool isInitializing);
  void RunLeg(bool isInitializing);
  void EndLeg(bool isInitializing);
  void RunWait(bool isInitializing);
  void RunWaypoints(bool isInitializing);
  void RunTrack(bool isInitializing);
  void RunZipline(bool isInitializing);
  void RideZipline(pellora::Zipline& zipline, bool isInitializing);
  void RunSlingshot(bool isInitializing);
  void OnUngrapple(bool isInitializing);
  void OnLanded(bool isInitializing);
  void ReleaseAll();
  // Why `part` cannot be carried out by this traveller, or empty.
  std::string CheckPart(const TravelPartData& part) const;
  static engine::Sequence WaitThenGoOn(Traveller* self, float duration);

  // The carriers may go before the traveller when its object is destroyed.
  engine::Ref<TrackFollower> trackRef;
  engine::Ref<ZiplineUser> ziplineRef;
  engine::Ref<SlingshotUser> slingshotRef;
  engine::Ref<WaypointsFollower> waypointsRef;
  engine::Ref<pellora::Zipline> pendingZipline;

  int travelIndex = 0;
  int currentLeg = -1;
  bool legRunning = false;
  bool skipped = false;
  engine::SequenceHandle waitSequence;
  engine::EventToken endMoveToken = 0;
  engine::EventToken reachEndToken = 0;
  engine::EventToken activateToken = 0;
  engine::EventToken zipMoveToken = 0;
  engine::EventToken ungrappleToken = 0;
  engine::EventToken slingMoveToken = 0;
  engine::EventToken slingRotateToken = 0;
  engine::EventToken landedToken = 0;
};

}  // namespace pellora
