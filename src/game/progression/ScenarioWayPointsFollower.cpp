/*
 * Takes a circuit's follower off its track, leads it along the waypoints and then holds it at the
 * last one. Play starts Walk; End skips the way and starts PinAtEnd. Both share `sequence` and
 * stop the previous run first, so that two coroutines of this step do not move the walker at once.
 * Objects are looked up again after each wait, because they may be destroyed between frames.
 */
#include "game/progression/ScenarioWayPointsFollower.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/fx/Vector3Helper.h"
#include "game/progression/ScenarioFollowerSteps.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/TrackFollowerAnimator.h"

namespace pellora {

namespace {

// Lengths up to this count as zero, which keeps them out of the division by distance and out of
// the normalising in Walk.
constexpr float ZeroLength = 1e-5f;

void PlaceAt(engine::GameObject& walker, const engine::GameObject& point) {
  walker.transform().SetPositionAndRotation(point.transform().position(), point.transform().rotation());
}

}  // namespace

engine::GameObject* ScenarioWayPointsFollower::Walker() const {
  return CircuitFollowerObject(m_StartTrack);
}

// Empty entries are dropped, so the index given to OnWayPointReached counts the remaining points:
// with A, an empty entry and B, reaching B reports 1.
std::vector<engine::Ref<engine::GameObject>> ScenarioWayPointsFollower::WayPointObjects() const {
  std::vector<engine::Ref<engine::GameObject>> points;
  for (engine::Transform* point : m_WayPoints) {
    if (point != nullptr) points.emplace_back(&point->gameObject());
  }
  return points;
}

// With the component left enabled, the track's own movement could compete with the positions set
// here.
void ScenarioWayPointsFollower::StopFollowing(engine::GameObject& walker) {
  if (auto* follower = walker.GetComponent<TrackFollower>()) follower->SetEnabled(false);
}

void ScenarioWayPointsFollower::Play() {
  engine::GameObject* walker = Walker();
  std::vector<engine::Ref<engine::GameObject>> points = WayPointObjects();
  if (walker == nullptr || points.empty()) {
    engine::Log::Error("[ScenarioWayPointsFollower] '" + gameObject().name() +
                       (walker == nullptr ? "': the circuit has no follower to walk; skipped."
                                          : "': no waypoints; skipped."));
    return;
  }
  // Comes after the checks, so a Play that is skipped leaves a running walk alone.
  sequence.Stop();
  StopFollowing(*walker);
  if (auto* animator = walker->GetComponent<TrackFollowerAnimator>()) animator->OnStartMove(false);
  sequence = StartSequence(Walk(this, engine::Ref<engine::GameObject>(walker), std::move(points), m_Speed));
}

void ScenarioWayPointsFollower::End() {
  std::vector<engine::Ref<engine::GameObject>> points = WayPointObjects();
  if (points.empty()) {
    engine::Log::Error("[ScenarioWayPointsFollower] '" + gameObject().name() + "': no waypoints; skipped.");
    return;
  }
  sequence.Stop();
  // A missing walker is no error here, unlike in Play: PinAtEnd keeps looking for it.
  if (engine::GameObject* walker = Walker()) {
    StopFollowing(*walker);
    if (auto* animator = walker->GetComponent<TrackFollowerAnimator>()) animator->OnReachEnd(false, true);
  }
  sequence = StartSequence(PinAtEnd(this, points.back()));
}

engine::Sequence ScenarioWayPointsFollower::Walk(ScenarioWayPointsFollower* self,
                                                 engine::Ref<engine::GameObject> walker,
                                                 std::vector<engine::Ref<engine::GameObject>> points,
                                                 float speed) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    engine::GameObject* w = walker.Get();
    if (w == nullptr) co_return;
    engine::GameObject* point = points[i].Get();
    if (point == nullptr) continue;
    const glm::vec3 start = w->transform().position();
    const glm::vec3 destination = point->transform().position();
    const glm::vec3 targetFacing = point->transform().forward();
    const float distance = glm::length(start - destination);
    // A leg of length 0 is done at once: the walker reaches that waypoint in this frame.
    float t = distance > ZeroLength ? 0.0f : 2.0f;
    // t is the share of the leg covered. At speed 3, a leg of 6 units gains 0.05 in a frame of 0.1
    // seconds and takes about 2 seconds; speed must be above zero for the leg to end. A start
    // value of 2 skips the loop and its division by distance.
    while (t <= 1.0f) {
      w = walker.Get();
      if (w == nullptr) co_return;
      w->transform().SetPosition(start + (destination - start) * std::clamp(t, 0.0f, 1.0f));
      // Turns gradually towards the waypoint's own forward, not towards the direction of travel.
      const glm::vec3 facing =
          Vector3Helper::Slerp(w->transform().forward(), targetFacing, engine::Time::DeltaTime() * TurnRate);
      if (glm::length(facing) > ZeroLength) w->transform().SetForward(facing);
      t += engine::Time::DeltaTime() * speed / distance;
      co_await engine::NextFrame();
    }
    w = walker.Get();
    if (w == nullptr) co_return;
    // Taken before the snap to the destination, so the difference gives the direction of the last
    // bit of the way. Its height is dropped to keep the walker level, and when almost nothing
    // remains the facing stays as it is.
    const glm::vec3 remembered = w->transform().position();
    w->transform().SetPosition(destination);
    glm::vec3 heading = destination - remembered;
    heading.y = 0.0f;
    if (glm::length(heading) > ZeroLength) w->transform().SetForward(glm::normalize(heading));
    if (i + 1 == points.size()) {
      if (auto* animator = w->GetComponent<TrackFollowerAnimator>()) animator->OnReachEnd(false, false);
    }
    self->OnWayPointReached.Invoke(i);
    // Gives each reached waypoint a frame of its own before the next leg starts.
    co_await engine::NextFrame();
  }
  // Pinned at the last waypoint until stopped.
  const engine::Ref<engine::GameObject> last = points.back();
  // Reads the waypoint anew each frame, so the walker follows it if it moves. The loop ends once
  // either object is gone.
  for (;;) {
    engine::GameObject* w = walker.Get();
    engine::GameObject* point = last.Get();
    if (w == nullptr || point == nullptr) co_return;
    PlaceAt(*w, *point);
    co_await engine::NextFrame();
  }
}

engine::Sequence ScenarioWayPointsFollower::PinAtEnd(ScenarioWayPointsFollower* self,
                                                     engine::Ref<engine::GameObject> last) {
  // The follower may be created after a restore played this step (its circuit's tile opens later in the
  // same load): it is looked up every frame.
  for (;;) {
    engine::GameObject* point = last.Get();
    if (point == nullptr) co_return;
    if (engine::GameObject* walker = self->Walker()) {
      // Repeated each frame because a follower that appears late may still have its track movement
      // enabled.
      StopFollowing(*walker);
      PlaceAt(*walker, *point);
    }
    co_await engine::NextFrame();
  }
}

}  // namespace pellora
