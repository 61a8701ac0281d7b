/*
 * Takes the horizontal path from the base follower but keeps a height of its own. Each physics
 * step lets the base move along the spline, then replaces the spline's height with lastHeight,
 * eased towards the ground found by a ray.
 */
#include "game/transport/TrackFollowerPath.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace pellora {

void TrackFollowerPath::InitPos(bool isInitializing) {
  layerMask = engine::LayerMask::GetMask({"Walkable"});
  TrackFollower::InitPos(isInitializing);
  // The base has turned the object along the spline, slope included, so it is levelled before the
  // starting position and height are stored.
  Flatten();
  lastPosition = transform().position();
  lastHeight = lastPosition.y;
}

void TrackFollowerPath::Flatten() {
  glm::vec3 forward = transform().forward();
  forward.y = 0;
  if (glm::length(forward) > 1e-5f) transform().SetForward(glm::normalize(forward));
}

void TrackFollowerPath::FixedUpdate() {
  TrackFollower::FixedUpdate();
  const float dt = engine::Time::FixedDeltaTime();
  glm::vec3 position = transform().position();
  if (isTravelling) {
    glm::vec3 moved = position - lastPosition;
    moved = glm::length(moved) < 0.00001f ? glm::vec3(0) : glm::normalize(moved);
    engine::RaycastHit hit;
    const glm::vec3 ahead = position + moved * 0.5f;
    if (engine::Physics::Raycast(ahead + glm::vec3(0, 50, 0), glm::vec3(0, -1, 0), hit,
                                 engine::PhysicsWorld::kInfinity, layerMask)) {
      // At 0.02 s per step the factor is 0.16, so ground 1 unit higher lifts the walker 0.16 in
      // the first step. When the ray misses, the last height stays.
      lastHeight += (hit.point.y - lastHeight) * std::clamp(dt * 8.0f, 0.0f, 1.0f);
    }
    position.y = lastHeight;
    transform().SetPosition(position);
    Flatten();
    lastPosition = position;
  } else if (didTravel) {
    // The step that reaches the end has put the object back at the spline's height, so the walking
    // height is restored here.
    position.y = lastHeight;
    transform().SetPosition(position);
  }
}

}  // namespace pellora
