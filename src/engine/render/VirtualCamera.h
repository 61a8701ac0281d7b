// A camera placement the camera brain can hand the real camera to: it follows a target at an offset,
// looks at a target or keeps its own rotation, or frames a whole target group. The enabled virtual
// camera of highest priority is live; the brain blends to it when that changes. Each frame the pose it
// asks for is written to its own transform, so a virtual camera without targets stays where it is placed.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/CameraState.h"

namespace engine {

class CameraTargetGroup;

class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 40.0f;

  // Placed at the follow target's position plus `followOffset` (world axes); none: at its own position.
  Ref<GameObject> follow;
  glm::vec3 followOffset{0, 10, -8};
  // Turned toward the look-at target's position plus `lookAtOffset`; none: its own rotation.
  Ref<GameObject> lookAt;
  glm::vec3 lookAtOffset{0};
  // When set and not empty, the camera keeps its own rotation, aims at the group's centre and stands back
  // just far enough to show every member, between these distances.
  Ref<CameraTargetGroup> targetGroup;
  float minDistance = 4.0f;
  float maxDistance = 120.0f;
  // Seconds over which the camera catches up with a moving target (about two thirds of the way); 0 keeps
  // it locked to the target.
  float damping = 0.0f;

  // The pose computed by the last UpdateState.
  const CameraState& state() const { return state_; }
  // Computes the pose for now; `deltaTime` drives the damping, `aspect` the group framing. The first
  // update after the camera becomes live snaps (no damping).
  void UpdateState(float deltaTime, float aspect);
  void Snap() { hasState_ = false; }

  // Orders cameras of equal priority: the one enabled last wins.
  std::uint64_t activationOrder() const { return activationOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  CameraState state_;
  bool hasState_ = false;
  std::uint64_t activationOrder_ = 0;
  int renderSlot_ = -1;
};

}  // namespace engine
