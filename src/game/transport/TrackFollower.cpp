/*
 * Keeps a position on a circuit's spline as a percent and moves the object by it. Attach
 * subscribes to the circuit's rebuilds and places the follower; FixedUpdate then evaluates the
 * current percent through MoveForward and Step, and advances it for the next physics step. Step
 * also fires the percent triggers, and ReachEnd stops the travel and tells listeners. Since a
 * percent means another place once the spline's length changes, OnPathUpdated finds it anew after
 * each rebuild. Travelling and locked are separate states: movement needs the first and is blocked
 * by the second.
 */
#include "game/transport/TrackFollower.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/fx/Vector3Helper.h"
#include "game/transport/Circuit.h"
#include "game/transport/ObjectFollower.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollowerAnimator.h"

namespace pellora {

void TrackFollower::Awake() {
  objectFollower = GetComponent<ObjectFollower>();
  isTravelling = false;
  currentSpeed = (isPowerupActive ? m_SpeedPowerup : m_Speed) * speedMultiplier;
  if (auto* animator = GetComponent<TrackFollowerAnimator>()) animator->Init(*this);
}

void TrackFollower::OnDestroy() { Detach(); }

// Detaches first, so a follower moved to another circuit does not keep its old subscription.
// Percent and travel state start afresh, while a lock and the pending triggers carry over, because
// Detach leaves them alone.
void TrackFollower::Attach(Circuit& target, bool autoStart, bool isInitializing) {
  Detach();
  if (objectFollower == nullptr) objectFollower = GetComponent<ObjectFollower>();
  autoStartTravel = autoStart;
  circuit = &target;
  sample = engine::SplineSample{};
  // A circuit that is still growing is run one way whatever its own type; OnPathUpdated reads the
  // type again on later rebuilds.
  followType = target.IsFull() ? target.FollowType() : EFollowType::Normal;
  direction = 1;
  subscribed = true;
  if (target.DidInit()) {
    pathToken = target.OnPathUpdated.Add([this](bool init) { OnPathUpdated(init); });
    InitPos(isInitializing);
  } else {
    // The first build places the follower; later ones move it.
    pathToken = target.OnPathUpdated.Add([this](bool init) {
      circuit->OnPathUpdated.Remove(pathToken);
      pathToken = circuit->OnPathUpdated.Add([this](bool again) { OnPathUpdated(again); });
      InitPos(init);
    });
  }
}

void TrackFollower::Detach() {
  isTravelling = false;
  percent = 0;
  didTravel = false;
  if (circuit != nullptr && subscribed) circuit->OnPathUpdated.Remove(pathToken);
  subscribed = false;
  circuit = nullptr;
}

void TrackFollower::StartTravel() {
  // The check keeps OnStartMove from being raised again for a follower already on its way; Travel
  // has no such check.
  if (!isTravelling) StartMoving(false);
}

void TrackFollower::SetEndTravel() {
  if (circuit == nullptr) return;
  percent = 1;
  // MoveForward settles where the end is: the unlock limit on a growing circuit, percent 1 on a
  // full one. A loop wraps to 0 here, so HasReachedEnd is false and no end is reported.
  const bool ended = MoveForward(true);
  if (ended && HasReachedEnd().first) ReachEnd(true);
}

void TrackFollower::Release() {
  isLocked = false;
  if (!isTravelling) StartMoving(false);
}

void TrackFollower::Travel(bool isInitializing) { StartMoving(isInitializing); }

void TrackFollower::StartMoving(bool isInitializing) {
  didTravel = true;
  isTravelling = true;
  OnStartMove.Invoke(isInitializing);
}

void TrackFollower::ForceStep(double at) {
  if (circuit == nullptr || circuit->SplineComputer() == nullptr) return;
  percent = at;
  circuit->SplineComputer()->Evaluate(percent, sample);
  transform().SetPosition(sample.position);
  nextForward = sample.forward;
  Face(nextForward);
  if (objectFollower != nullptr) objectFollower->UpdateTransform(true);
}

std::pair<bool, bool> TrackFollower::HasReachedEnd() const {
  if (circuit == nullptr) return {false, false};
  const double length = std::max(1e-6, static_cast<double>(circuit->SplineLength()));
  if (!circuit->IsFull()) {
    // With a length of 20, m_SizeFront 0.5 and m_OffsetUnlock 1.5, the limit is 1 - 0.025 - 0.075
    // = 0.9. MoveForward uses the same formula, and the two have to stay alike.
    const double limit = 1.0 - m_SizeFront / length - m_OffsetUnlock / length;
    if (percent >= limit) return {true, false};
  }
  return {percent >= 1.0 && followType == EFollowType::Normal, circuit->IsFull()};
}

double TrackFollower::GetPercent() const {
  if (direction == 1) return percent;
  if (direction == -1) {
    const double length = circuit != nullptr ? std::max(1e-6, static_cast<double>(circuit->SplineLength())) : 1.0;
    return percent - sizeBackUpdated / length;
  }
  return 0;
}

double TrackFollower::GetPercentageFromDistance(double distance) const {
  const double length = circuit != nullptr ? static_cast<double>(circuit->SplineLength()) : 0.0;
  return length > 0 ? distance / length : 0.0;
}

double TrackFollower::GetDistanceFromPercentage(double at) const {
  return circuit != nullptr ? static_cast<double>(circuit->SplineLength()) * at : 0.0;
}

void TrackFollower::GetOffsetSplineSample(int id, float size, engine::SplineSample& out) const {
  if (circuit == nullptr || circuit->SplineComputer() == nullptr) return;
  const double length = std::max(1e-6, static_cast<double>(circuit->SplineLength()));
  // With a length of 40, m_SizeBack 2 and size 3, rider 1 is 5 units or 0.125 behind. At percent
  // 0.05 that gives -0.075, which becomes 0.925 on a full closed circuit and 0 on an open one.
  double p = percent - (m_SizeBack + id * static_cast<double>(size)) / length;
  // Only a closed spline goes on behind its start; on an open one the riders wait at the start.
  if (p < 0 && circuit->IsFull() && circuit->SplineComputer()->IsClosed()) p += 1;
  circuit->SplineComputer()->Evaluate(std::clamp(p, 0.0, 1.0), out);
}

void TrackFollower::UpdateSpeed(float multiplier) {
  // The multiplier is kept so that switching the powerup on or off later still applies it. Each of
  // these recalculations replaces a speed set by OverrideCurrentSpeed.
  speedMultiplier = multiplier;
  currentSpeed = (isPowerupActive ? m_SpeedPowerup : m_Speed) * multiplier;
}

void TrackFollower::ActivatePowerup() {
  isPowerupActive = true;
  currentSpeed = m_SpeedPowerup * speedMultiplier;
}

void TrackFollower::DeactivatePowerup() {
  isPowerupActive = false;
  currentSpeed = m_Speed * speedMultiplier;
}

void TrackFollower::AddConditionTrigger(double at, std::function<void(bool)> callback, bool needCircuitFull) {
  m_PercentageConditionTriggers.push_back(PercentageConditionTrigger{at, std::move(callback), needCircuitFull});
}

void TrackFollower::InitPos(bool isInitializing) {
  if (isLocked || circuit == nullptr) return;
  const double length = std::max(1e-6, static_cast<double>(circuit->SplineLength()));
  // A restored follower that starts by itself goes straight to the end. Otherwise it starts
  // m_SizeBack along the spline, so that rider 0 lands exactly on the start: 2 units on a length
  // of 40 give 0.05.
  percent = autoStartTravel && isInitializing ? 1.0 : std::clamp(m_SizeBack / length, 0.0, 1.0);
  const bool reached = MoveForward(isInitializing) && followType == EFollowType::Normal;
  // Step turns the object only when initialising, so a follower placed during play is turned here.
  Face(nextForward);
  if (objectFollower != nullptr) objectFollower->UpdateTransform(true);
  if (reached) {
    ReachEnd(isInitializing);
  } else if (autoStartTravel) {
    StartMoving(isInitializing);
  }
}

bool TrackFollower::MoveForward(bool isInitializing) {
  if (circuit == nullptr) return false;
  const double length = std::max(1e-6, static_cast<double>(circuit->SplineLength()));
  if (!circuit->IsFull()) {
    const double limit = 1.0 - m_SizeFront / length - m_OffsetUnlock / length;
    if (percent >= limit) {
      // The clamp matters on short circuits: with a length of 1 and an offset of 1.5 the limit is
      // -0.5, and the follower waits at 0.
      percent = std::clamp(limit, 0.0, 1.0);
      Step(percent, isInitializing);
      return true;
    }
  }
  bool result = false;
  if (percent >= 1.0) {
    // Only a loop goes back to the start; the other types stay at the end. The result is true for
    // all of them, so callers check the follow type before they treat it as an arrival.
    if (followType == EFollowType::Loop) percent -= 1.0;
    result = true;
  }
  Step(percent, isInitializing);
  return result;
}

void TrackFollower::Step(double at, bool isInitializing) {
  // A locked follower neither moves nor fires triggers. The lock is read only on entry, so when
  // one callback locks it, other triggers passed in the same step still fire.
  if (isLocked || circuit == nullptr || circuit->SplineComputer() == nullptr) return;
  circuit->SplineComputer()->Evaluate(at, sample);
  transform().SetPosition(sample.position);
  if (isInitializing) Face(sample.forward);
  nextForward = sample.forward;
  if (objectFollower != nullptr) objectFollower->UpdateTransform(isInitializing);
  if (m_PercentageConditionTriggers.empty()) return;
  // Newest first; a callback may register further triggers, which wait for the next step.
  const bool full = circuit->IsFull();
  for (std::size_t i = m_PercentageConditionTriggers.size(); i-- > 0;) {
    if (i >= m_PercentageConditionTriggers.size()) continue;
    const PercentageConditionTrigger& trigger = m_PercentageConditionTriggers[i];
    // Triggers wait while the follower runs backward. One that needs a full circuit stays pending
    // after its percent is passed, and fires on a forward step at or beyond that percent once the
    // circuit is full.
    if ((!trigger.m_NeedCircuitFull || full) && direction == 1 && at >= trigger.m_Percentage) {
      // The callback is moved out and its entry erased before the call, so it cannot fire twice
      // and may itself change the list.
      std::function<void(bool)> callback = std::move(m_PercentageConditionTriggers[i].m_Callback);
      m_PercentageConditionTriggers.erase(m_PercentageConditionTriggers.begin() + static_cast<std::ptrdiff_t>(i));
      if (callback) callback(isInitializing);
    }
  }
}

void TrackFollower::ReachEnd(bool isInitializing) {
  if (circuit != nullptr && circuit->IsFull() && circuit->FirstTrack() != nullptr) {
    const auto& endPoints = circuit->FirstTrack()->m_TrackData.m_EndPoints;
    if (!endPoints.empty() && endPoints.back() != nullptr) nextForward = endPoints.back()->forward();
  }
  // Cleared before the event, so that a listener can start the follower again without having it
  // undone here.
  isTravelling = false;
  OnReachEnd.Invoke(circuit != nullptr && circuit->IsFull(), isInitializing);
}

void TrackFollower::OnPathUpdated(bool isInitializing) {
  if (circuit == nullptr || circuit->SplineComputer() == nullptr) return;
  // The old percent no longer fits the new length: a follower 18 units along has 0.9 on a length
  // of 20 but 0.45 on 40. Projecting its position keeps it in place.
  circuit->SplineComputer()->Project(transform().position(), sample, 0.0, 1.0, 4);
  percent = sample.percent;
  transform().SetPosition(sample.position);
  followType = circuit->IsFull() ? circuit->FollowType() : EFollowType::Normal;
  if (!autoStartTravel || isLocked) return;
  if (isInitializing) {
    percent = 1.0;
    if (MoveForward(true) && followType == EFollowType::Normal) {
      ReachEnd(true);
      return;
    }
  }
  // This sets a follower going again that had halted at the limit of a growing circuit.
  StartMoving(isInitializing);
}

void TrackFollower::Face(const glm::vec3& forward) {
  if (glm::dot(forward, forward) < 1e-10f) return;
  transform().SetForward(forward);
}

void TrackFollower::FixedUpdate() {
  const float dt = engine::Time::FixedDeltaTime();
  // Turning goes on after the travel ends, which lets the object ease into the end point's
  // direction set by ReachEnd. A physics step of 0.02 s gives a factor of 0.5.
  if (didTravel) {
    const glm::vec3 facing = Vector3Helper::SlerpVectors(transform().forward(), nextForward, dt * 25.0f);
    Face(facing);
  }
  if (!isTravelling || isLocked || circuit == nullptr || circuit->SplineComputer() == nullptr) return;
  switch (followType) {
    case EFollowType::Normal:
      if (MoveForward(false)) {
        ReachEnd(false);
        return;
      }
      break;
    case EFollowType::Loop:
      if (direction == 1) MoveForward(false);
      break;
    case EFollowType::PingPong:
      if (direction == 1) {
        if (MoveForward(false)) direction = -1;
      } else if (GetPercent() <= 0) {
        direction = 1;
      } else {
        Step(percent, false);
      }
      break;
    default:
      // Only a number outside the enum in content gets here: said once, then run as a one-way trip.
      engine::Log::Error("[TrackFollower] '" + gameObject().name() + "' has the unknown follow type " +
                         std::to_string(static_cast<int>(followType)) + "; it runs as Normal.");
      followType = EFollowType::Normal;
      return;
  }
  // Advancing comes after the step, so the new percent is shown on the next one. An arrival has
  // returned above and keeps its percent.
  percent = circuit->SplineComputer()->Travel(percent, dt * currentSpeed, direction);
}

}  // namespace pellora
