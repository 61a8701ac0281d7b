/*
 * Create stores the two objects, Reset turns the path's children into waypoints, and Update moves
 * the prop towards the current one, asking NextIndex for another on arrival. Create leaves the old
 * waypoints in place, so Reset must follow it.
 */
#include "game/fx/PropsMover.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pellora {
namespace {
constexpr float kArrivalDistance = 0.1f;
}

void PropsMover::Create(engine::Transform* movedProps, engine::Transform* path) {
  props = movedProps != nullptr ? &movedProps->gameObject() : nullptr;
  pathContainer = path != nullptr ? &path->gameObject() : nullptr;
}

void PropsMover::Reset() {
  engine::GameObject* path = pathContainer.Get();
  if (path == nullptr) return;
  // Read afresh: a mover reset twice (by its builder, then on Start) must not walk its path twice over.
  wayPoints.clear();
  for (const auto& child : path->children()) wayPoints.emplace_back(child.get());
  if (engine::GameObject* moved = props.Get(); moved != nullptr && !wayPoints.empty()) {
    moved->transform().SetPosition(wayPoints.front()->transform().position());
  }
  platformIndex = 0;
  isBackTrack = false;
}

void PropsMover::Start() {
  Reset();
}

void PropsMover::Update() {
  engine::GameObject* moved = props.Get();
  if (moved == nullptr || wayPoints.empty()) return;
  if (platformIndex < 0 || platformIndex >= static_cast<int>(wayPoints.size())) platformIndex = 0;
  engine::GameObject* target = wayPoints[static_cast<std::size_t>(platformIndex)].Get();
  if (target == nullptr) return;

  const glm::vec3 goal = target->transform().position();
  glm::vec3 position = moved->transform().position();
  const float step = speed * engine::Time::DeltaTime();
  const glm::vec3 towards = goal - position;
  const float distance = glm::length(towards);
  // The last step lands exactly on the goal instead of passing it. The zero test matters for a
  // negative step, where the first test fails and the division would be by zero.
  position = distance <= step || distance == 0.0f ? goal : position + towards / distance * step;
  moved->transform().SetPosition(position);

  // Being within the arrival distance is enough, so the prop may turn to the next waypoint just
  // before touching this one.
  if (glm::length(goal - position) < kArrivalDistance) platformIndex = NextIndex();
}

int PropsMover::NextIndex() {
  const int last = static_cast<int>(wayPoints.size()) - 1;
  // A single waypoint has nowhere else to go (stepping back from it would leave the list).
  if (last == 0) return 0;
  // With three waypoints the index runs 0, 1, 2, 1, 0, 1 back and forth, or 0, 1, 2, 0 when
  // looping.
  if (platformIndex >= last) {
    if (isLooping) return 0;
    isBackTrack = true;
    return last - 1;
  }
  if (!isBackTrack) return platformIndex + 1;
  if (platformIndex > 0) return platformIndex - 1;
  isBackTrack = false;
  return 1;
}

}  // namespace pellora
