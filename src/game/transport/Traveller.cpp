/*
 * Carries a traveller through its legs as a chain of callbacks rather than a per-frame update.
 * StartTravel enters NextLeg, which hands the current leg to the runner for its type; when that
 * leg's carrier reports the end, EndLeg calls NextLeg again until no leg is left. Awake has to run
 * first, because it fills the refs the runners use and decides whether the journey is allowed at
 * all. Runners subscribe to a carrier and keep a token for each handler, and those tokens are
 * given back when the leg ends or the traveller is destroyed.
 */
#include "game/transport/Traveller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/transport/Circuit.h"
#include "game/transport/Slingshot.h"
#include "game/transport/SlingshotUser.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/WaypointsFollower.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineUser.h"

namespace pellora {

// The "?" matters: Awake prints the type name of a refused leg even when the refusal is that its
// type is unknown.
const char* TravelPartData::TypeName(TravelType type) {
  switch (type) {
    case TravelType::Wait:
      return "Wait";
    case TravelType::Waypoints:
      return "Waypoints";
    case TravelType::Track:
      return "Track";
    case TravelType::Zipline:
      return "Zipline";
    case TravelType::Slingshot:
      return "Slingshot";
  }
  return "?";
}

// The authored pointers are copied into refs here because the handlers read the carriers much
// later, when one may already be gone.
void Traveller::Awake() {
  trackRef = trackFollower;
  ziplineRef = ziplineUser;
  slingshotRef = slingshotUser;
  waypointsRef = waypointsFollower;
  const std::string who = "[Traveller] '" + gameObject().name() + "'";
  if (travelParts.empty()) {
    engine::Log::Error(who + " has no legs to travel; it stays where it is.");
    skipped = true;
    return;
  }
  // The loop goes on after a fault so that one start reports each bad leg. A single bad leg
  // refuses the whole journey: if leg 2 is faulty, legs 0 and 1 do not run either.
  for (std::size_t i = 0; i < travelParts.size(); ++i) {
    const std::string why = CheckPart(travelParts[i]);
    if (why.empty()) continue;
    engine::Log::Error(who + " leg " + std::to_string(i) + " (" +
                       TravelPartData::TypeName(travelParts[i].type) + ") " + why +
                       "; the traveller stays where it is.");
    skipped = true;
  }
}

// Returns a sentence fragment that Awake completes, for example "leg 2 (Track) names no track; the
// traveller stays where it is." An empty string means the leg can run, so a new check must return
// non-empty text to count.
std::string Traveller::CheckPart(const TravelPartData& part) const {
  using T = TravelPartData::TravelType;
  switch (part.type) {
    case T::Wait:
      return {};
    case T::Waypoints:
      if (waypointsFollower == nullptr) return "needs a waypoints follower on the traveller";
      if (part.waypoints.empty()) return "has no waypoints";
      // The loader keeps a null entry for a waypoint link it could not follow, so a list that is
      // not empty can still have holes.
      if (std::find(part.waypoints.begin(), part.waypoints.end(), nullptr) != part.waypoints.end())
        return "names a waypoint that does not exist";
      return {};
    case T::Track:
      if (trackFollower == nullptr) return "needs a track follower on the traveller";
      if (part.track == nullptr) return "names no track";
      if (!part.track->IsFirstTrack()) return "names a track that starts no path circuit";
      return {};
    case T::Zipline:
      if (ziplineUser == nullptr || ziplineUser->Pivot() == nullptr)
        return "needs a zipline user with a pivot on the traveller";
      if (part.zipline == nullptr) return "names no zipline";
      if (part.zipline->PointA() == nullptr || part.zipline->PointB() == nullptr)
        return "names a zipline without both anchors";
      return {};
    case T::Slingshot:
      if (slingshotUser == nullptr || slingshotUser->Pivot() == nullptr)
        return "needs a slingshot user with a pivot on the traveller";
      if (part.slingshot == nullptr) return "names no slingshot";
      if (part.slingshot->Slot() == nullptr || part.slingshot->TargetTransform() == nullptr)
        return "names a slingshot without its slot or target";
      return {};
  }
  return "has the unknown leg type " + std::to_string(static_cast<int>(part.type));
}

// The handlers capture this, so none may stay subscribed on a carrier or zipline that outlives the
// traveller.
void Traveller::OnDestroy() {
  ReleaseAll();
}

bool Traveller::InvokeOperation(const std::string& name) {
  return InvokeFlaggedOperation(name, false);
}

// True means the name was recognised, not that a leg began: StartTravel may still refuse or ignore
// the request.
bool Traveller::InvokeFlaggedOperation(const std::string& name, bool isInitializing) {
  if (name != "StartTravel") return false;
  StartTravel(isInitializing);
  return true;
}

void Traveller::StartTravel(bool isInitializing) {
  if (skipped) {
    engine::Log::Warning("[Traveller] '" + gameObject().name() +
                         "' was asked to travel but cannot (see its errors).");
    return;
  }
  // Going on here would advance travelIndex under the running leg and overwrite its tokens,
  // leaving its handlers impossible to remove.
  if (legRunning) return;
  NextLeg(isInitializing);
}

void Traveller::NextLeg(bool isInitializing) {
  // travelIndex is not reset at the end. With three legs it stays at 3, so a later start comes
  // straight back to this branch.
  if (travelIndex >= static_cast<int>(travelParts.size())) {
    OnTravelComplete.Invoke(isInitializing);
    OnAnyTravelComplete.Invoke(*this, isInitializing);
    return;
  }
  // From here currentLeg is the leg being run and travelIndex is already one ahead: 0 and 1 during
  // the first leg. Both, and legRunning, are set before the event so that its listeners see the
  // leg as under way.
  currentLeg = travelIndex++;
  legRunning = true;
  OnAnyLegStarted.Invoke(*this, currentLeg, travelParts[static_cast<std::size_t>(currentLeg)],
                         isInitializing);
  RunLeg(isInitializing);
}

// A leg can end inside its own RunLeg call, as a wait does when initializing, so NextLeg, RunLeg
// and EndLeg may nest once for each leg.
void Traveller::EndLeg(bool isInitializing) {
  legRunning = false;
  OnAnyLegEnded.Invoke(*this, currentLeg, travelParts[static_cast<std::size_t>(currentLeg)], isInitializing);
  NextLeg(isInitializing);
}

void Traveller::RunLeg(bool isInitializing) {
  switch (travelParts[static_cast<std::size_t>(currentLeg)].type) {
    case TravelPartData::TravelType::Wait:
      RunWait(isInitializing);
      return;
    case TravelPartData::TravelType::Waypoints:
      RunWaypoints(isInitializing);
      return;
    case TravelPartData::TravelType::Track:
      RunTrack(isInitializing);
      return;
    case TravelPartData::TravelType::Zipline:
      RunZipline(isInitializing);
      return;
    case TravelPartData::TravelType::Slingshot:
      RunSlingshot(isInitializing);
      return;
  }
  // Awake refuses a journey with an unknown leg type; nothing gets here.
  EndLeg(isInitializing);
}

// When initializing, the wait's action is skipped along with its pause.
void Traveller::RunWait(bool isInitializing) {
  if (isInitializing) {
    EndLeg(true);
    return;
  }
  waitSequence.Stop();
  const TravelPartData::WaitData& wait = travelParts[static_cast<std::size_t>(currentLeg)].wait;
  // The action fires as the wait begins, not when it is over. A negative duration counts as 0.
  wait.action.Invoke();
  waitSequence = StartSequence(WaitThenGoOn(this, std::max(0.0f, wait.duration)));
}

engine::Sequence Traveller::WaitThenGoOn(Traveller* self, float duration) {
  co_await engine::Wait(duration);
  // The handle is cleared before EndLeg because the next leg may be a wait too, and RunWait would
  // then call Stop on the sequence that is still executing here.
  self->waitSequence = {};
  self->EndLeg(false);
}

void Traveller::RunWaypoints(bool isInitializing) {
  WaypointsFollower* follower = waypointsRef.Get();
  if (follower == nullptr) return;
  // Subscribing comes before FollowWaypoints, since with isInitializing the end is raised inside
  // that call and would otherwise be missed.
  endMoveToken = follower->OnEndMove.Add([this](bool flag) {
    // The handler removes itself and zeroes its token before EndLeg. A following waypoint leg
    // stores a new token in the same field, and zeroing it afterwards would lose that one.
    if (WaypointsFollower* f = waypointsRef.Get()) f->OnEndMove.Remove(endMoveToken);
    endMoveToken = 0;
    EndLeg(flag);
  });
  follower->FollowWaypoints(travelParts[static_cast<std::size_t>(currentLeg)].waypoints, isInitializing);
}

void Traveller::RunTrack(bool isInitializing) {
  TrackFollower* follower = trackRef.Get();
  Track* track = travelParts[static_cast<std::size_t>(currentLeg)].track;
  if (follower == nullptr) return;
  // Awake only checks that the track starts a circuit; the circuit itself is looked up when the
  // leg begins. If there is none, the leg ends at once and the journey goes on.
  Circuit* circuit = track != nullptr ? track->GetCircuit() : nullptr;
  if (circuit == nullptr) {
    engine::Log::Error("[Traveller] '" + gameObject().name() + "' leg " + std::to_string(currentLeg) +
                       ": its track has no circuit; the leg is skipped.");
    EndLeg(isInitializing);
    return;
  }
  reachEndToken = follower->OnReachEnd.Add([this](bool realEnd, bool flag) {
    // A circuit still growing stops its walkers short of its end: the leg goes on when it is complete.
    if (!realEnd) return;
    if (TrackFollower* f = trackRef.Get()) {
      f->OnReachEnd.Remove(reachEndToken);
      // The follower is detached before EndLeg so that it is free if the next leg attaches it to
      // another circuit.
      f->Detach();
    }
    reachEndToken = 0;
    EndLeg(flag);
  });
  follower->Attach(*circuit, true, isInitializing);
}

void Traveller::RunZipline(bool isInitializing) {
  Zipline* zipline = travelParts[static_cast<std::size_t>(currentLeg)].zipline;
  if (zipline->IsActivated()) {
    RideZipline(*zipline, isInitializing);
    return;
  }
  // This wait applies when initializing too, so a restored journey can stop here. The ride then
  // uses the flag that comes with the activation, not the one this leg was started with.
  pendingZipline = zipline;
  activateToken = zipline->OnActivate.Add([this](bool flag) {
    Zipline* activated = pendingZipline.Get();
    if (activated == nullptr) return;
    activated->OnActivate.Remove(activateToken);
    activateToken = 0;
    // The pending state is cleared before the ride, so PendingZipline() is null once the traveller
    // is on its way.
    pendingZipline.Reset();
    RideZipline(*activated, flag);
  });
}

void Traveller::RideZipline(Zipline& zipline, bool isInitializing) {
  ZiplineUser* user = ziplineRef.Get();
  if (user == nullptr) return;
  zipMoveToken = user->OnMove.Add([this](glm::vec3 position) {
    if (ZiplineUser* u = ziplineRef.Get(); u != nullptr && u->Pivot() != nullptr)
      u->Pivot()->SetPosition(position);
  });
  // OnUngrapple carries no flag of its own, so the handler captures the one this ride began with.
  ungrappleToken = user->OnUngrapple.Add([this, isInitializing] { OnUngrapple(isInitializing); });
  if (isInitializing) {
    user->UseZiplineWithoutAnim(zipline);
    return;
  }
  if (!user->UseZipline(zipline)) {
    // Only a user shared with another rider gets here: the traveller lands at the far end instead.
    engine::Log::Warning("[Traveller] '" + gameObject().name() + "': its zipline user is riding already.");
    // The leg still ends with false: only this ride is cut short, and the legs after it play at
    // their normal pace.
    user->OnUngrapple.Remove(ungrappleToken);
    ungrappleToken = user->OnUngrapple.Add([this] { OnUngrapple(false); });
    user->UseZiplineWithoutAnim(zipline);
  }
}

// Both handlers go before the next leg starts. Left in place, a second zipline leg would move the
// pivot twice per step, and one landing would end two legs.
void Traveller::OnUngrapple(bool isInitializing) {
  if (ZiplineUser* user = ziplineRef.Get()) {
    user->OnMove.Remove(zipMoveToken);
    user->OnUngrapple.Remove(ungrappleToken);
  }
  zipMoveToken = ungrappleToken = 0;
  EndLeg(isInitializing);
}

// Works like RideZipline, with rotation applied as well, but does not wait for any activation.
// Handlers are added before the shot because the instant variant may land within the call.
void Traveller::RunSlingshot(bool isInitializing) {
  SlingshotUser* user = slingshotRef.Get();
  Slingshot* slingshot = travelParts[static_cast<std::size_t>(currentLeg)].slingshot;
  if (user == nullptr) return;
  slingMoveToken = user->OnMove.Add([this](glm::vec3 position) {
    if (SlingshotUser* u = slingshotRef.Get(); u != nullptr && u->Pivot() != nullptr)
      u->Pivot()->SetPosition(position);
  });
  slingRotateToken = user->OnRotate.Add([this](glm::quat rotation) {
    if (SlingshotUser* u = slingshotRef.Get(); u != nullptr && u->Pivot() != nullptr)
      u->Pivot()->SetRotation(rotation);
  });
  landedToken = user->OnLanded.Add([this, isInitializing] { OnLanded(isInitializing); });
  if (isInitializing) {
    user->UseSlingshotWithoutAnim(*slingshot);
  } else {
    user->UseSlingshot(*slingshot);
  }
}

void Traveller::OnLanded(bool isInitializing) {
  if (SlingshotUser* user = slingshotRef.Get()) {
    user->OnMove.Remove(slingMoveToken);
    user->OnRotate.Remove(slingRotateToken);
    user->OnLanded.Remove(landedToken);
  }
  // Cleared before EndLeg, since another slingshot leg would write its own tokens into these
  // fields.
  slingMoveToken = slingRotateToken = landedToken = 0;
  EndLeg(isInitializing);
}

// Covers each kind of leg without asking which one is running; tokens of kinds not subscribed are
// 0. travelIndex and currentLeg keep their values.
void Traveller::ReleaseAll() {
  waitSequence.Stop();
  if (WaypointsFollower* f = waypointsRef.Get()) f->OnEndMove.Remove(endMoveToken);
  if (TrackFollower* f = trackRef.Get()) f->OnReachEnd.Remove(reachEndToken);
  if (Zipline* z = pendingZipline.Get()) z->OnActivate.Remove(activateToken);
  if (ZiplineUser* u = ziplineRef.Get()) {
    u->OnMove.Remove(zipMoveToken);
    u->OnUngrapple.Remove(ungrappleToken);
  }
  if (SlingshotUser* u = slingshotRef.Get()) {
    u->OnMove.Remove(slingMoveToken);
    u->OnRotate.Remove(slingRotateToken);
    u->OnLanded.Remove(landedToken);
  }
  endMoveToken = reachEndToken = activateToken = zipMoveToken = ungrappleToken = 0;
  slingMoveToken = slingRotateToken = landedToken = 0;
  pendingZipline.Reset();
  legRunning = false;
}

}  // namespace pellora
