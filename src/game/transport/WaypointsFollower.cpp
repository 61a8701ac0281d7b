/*
 * Moves a pivot through a list of waypoints, one frame at a time, in a sequence. FollowWaypoints
 * stops the running walk, then either finishes at once or starts Walk or WalkOnGround, depending
 * on adjustHeight. Both run a parameter t from 0 to 1 over each leg, turn the pivot through Face,
 * snap to the leg's end and finally take over the last waypoint's full position and rotation. The
 * waypoints are held as plain pointers and read as their legs start, so they must outlive the
 * walk.
 */
#include "game/transport/WaypointsFollower.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraState.h"
#include "game/fx/Vector3Helper.h"

namespace pellora {

namespace {

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec3(b.x - a.x, 0.0f, b.z - a.z));
}

glm::quat FacingOf(const glm::vec3& forward) {
  // Only the horizontal heading counts, so a tilted waypoint does not tip the walker; one that
  // points straight up or down gives the identity rotation.
  const glm::vec3 flat(forward.x, 0.0f, forward.z);
  return glm::length(flat) > 1e-5f ? engine::LookRotation(glm::normalize(flat)) : glm::quat(1, 0, 0, 0);
}

}  // namespace

void WaypointsFollower::Awake() {
  walkableMask = engine::LayerMask::GetMask({"Walkable"});
  if (pivot == nullptr) pivot = &transform();
}

void WaypointsFollower::FollowWaypoints(const std::vector<engine::Transform*>& waypoints,
                                        bool isInitializing) {
  walkSequence.Stop();
  std::vector<engine::Transform*> points;
  for (engine::Transform* waypoint : waypoints) {
    if (waypoint != nullptr) points.push_back(waypoint);
  }
  if (pivot == nullptr) pivot = &transform();
  // The instant path raises one start and one end event whatever the number of waypoints, while a
  // real walk raises a start for each leg.
  if (isInitializing || points.empty()) {
    OnStartMove.Invoke(isInitializing);
    if (!points.empty()) PlaceAtLast(*points.back());
    OnEndMove.Invoke(isInitializing);
    return;
  }
  walkSequence =
      StartSequence(adjustHeight ? WalkOnGround(this, std::move(points)) : Walk(this, std::move(points)));
}

void WaypointsFollower::Face(const glm::vec3& position, const glm::vec3& target,
                             const glm::vec3& targetFacing, float legLength) {
  // legLength is the length of the whole leg, not the distance left, so the choice between
  // direction of travel and waypoint facing holds for the entire leg.
  glm::vec3 towards = legLength > TurnThreshold ? target - position : targetFacing;
  towards.y = 0.0f;
  // At the very end of a leg there is no direction left to turn to.
  if (glm::length(towards) < 1e-5f) return;
  const glm::vec3 heading =
      Vector3Helper::Slerp(pivot->forward(), glm::normalize(towards), engine::Time::DeltaTime() * TurnRate);
  if (glm::length(heading) > 1e-5f) pivot->SetRotation(engine::LookRotation(heading));
}

void WaypointsFollower::PlaceAtLast(const engine::Transform& last) {
  pivot->SetPositionAndRotation(last.position(), last.rotation());
}

engine::Sequence WaypointsFollower::Walk(WaypointsFollower* self, std::vector<engine::Transform*> waypoints) {
  for (engine::Transform* waypoint : waypoints) {
    self->OnStartMove.Invoke(false);
    const glm::vec3 start = self->pivot->position();
    const glm::vec3 target = waypoint->position();
    const glm::vec3 facing = waypoint->forward();
    // The pace follows the ground covered: a climb or a drop does not slow the walk.
    const float legLength = HorizontalDistance(start, target);
    for (float t = 0.0f; t <= 1.0f;) {
      const glm::vec3 position = start + (target - start) * std::clamp(t, 0.0f, 1.0f);
      self->pivot->SetPosition(position);
      self->Face(position, target, facing, legLength);
      // With speed 3 and a leg of 6 units, t grows by 0.5 a second and the leg takes two seconds.
      // A leg without horizontal length sets t to 2, which ends the loop after one frame and
      // avoids dividing by zero.
      t = legLength > 1e-5f ? t + engine::Time::DeltaTime() * self->speed / legLength : 2.0f;
      co_await engine::NextFrame();
    }
    // The last step of t usually jumps past 1 before the target was drawn, so the leg is closed
    // exactly here.
    self->pivot->SetPositionAndRotation(target, FacingOf(facing));
  }
  self->PlaceAtLast(*waypoints.back());
  // Cleared before the event: a listener may start the next walk from OnEndMove, and clearing
  // afterwards would wipe the new walk's handle.
  self->walkSequence = {};
  self->OnEndMove.Invoke(false);
}

engine::Sequence WaypointsFollower::WalkOnGround(WaypointsFollower* self,
                                                 std::vector<engine::Transform*> waypoints) {
  // Carried across the legs, because the waypoints' own heights are ignored until the final
  // placement.
  float height = self->pivot->position().y;
  for (engine::Transform* waypoint : waypoints) {
    self->OnStartMove.Invoke(false);
    glm::vec3 start = self->pivot->position();
    glm::vec3 target = waypoint->position();
    const glm::vec3 facing = waypoint->forward();
    start.y = 0.0f;
    target.y = 0.0f;
    const float legLength = glm::distance(start, target);
    float fall = 0.0f;
    for (float t = 0.0f; t <= 1.0f;) {
      const float dt = engine::Time::DeltaTime();
      const glm::vec3 flat = start + (target - start) * std::clamp(t, 0.0f, 1.0f);
      self->Face(glm::vec3(flat.x, height, flat.z), glm::vec3(target.x, height, target.z), facing, legLength);
      engine::RaycastHit hit;
      // Without a hit the walker keeps its height and its fall speed, and goes on horizontally.
      if (engine::Physics::Raycast(glm::vec3(flat.x, height + GroundProbeHeight, flat.z), glm::vec3(0, -1, 0),
                                   hit, engine::PhysicsWorld::kInfinity, self->walkableMask)) {
        // Up a step at once; down with growing speed, never below the ground.
        fall = std::min(fall + dt * FallAcceleration, MaxFallStep);
        // The drop is applied even on level ground and undone by the check below. At 60 frames a
        // second the first drops are 0.27, 0.53 and 0.8, so a ledge 1 unit high is landed on in
        // the third frame.
        height -= fall;
        if (height < hit.point.y) {
          height = hit.point.y;
          fall = 0.0f;
        }
      }
      self->pivot->SetPosition(glm::vec3(flat.x, height, flat.z));
      t = legLength > 1e-5f ? t + dt * self->speed / legLength : 2.0f;
      co_await engine::NextFrame();
    }
    self->pivot->SetPositionAndRotation(glm::vec3(target.x, height, target.z), FacingOf(facing));
  }
  self->PlaceAtLast(*waypoints.back());
  self->walkSequence = {};
  self->OnEndMove.Invoke(false);
}

}  // namespace pellora
