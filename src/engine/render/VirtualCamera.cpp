/*
 * Computes a camera pose from a target group, or else from follow and look-at targets, then eases
 * toward it from the last pose and writes it to the transform.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/CameraFraming.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
// Shared by all virtual cameras and only ever raised, so a later activation has a higher number.
std::uint64_t g_activations = 0;
}  // namespace

void VirtualCamera::UpdateState(float deltaTime, float aspect) {
  Transform& t = transform();
  glm::vec3 position = t.position();
  glm::quat rotation = t.rotation();
  CameraTargetGroup* group = targetGroup.Get();
  if (group != nullptr && !group->IsEmpty()) {
    std::vector<FramingSphere> spheres;
    group->GetSpheres(spheres);
    const glm::vec3 centre = group->Center();
    float distance = CameraFraming::DistanceToFit(spheres, centre, rotation, fieldOfView, aspect, 0.3f);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    position = centre - (rotation * glm::vec3(0, 0, 1)) * distance;
  } else {
    if (GameObject* target = follow.Get()) position = target->transform().position() + followOffset;
    if (GameObject* target = lookAt.Get()) {
      rotation = LookRotation(target->transform().position() + lookAtOffset - position);
    }
  }
  if (hasState_ && damping > 0 && deltaTime > 0) {
    // When deltaTime equals damping, k is 1 - e^-1, about 0.63. Two half steps leave the same
    // remainder as one whole step, so the easing toward a fixed pose does not depend on frame
    // rate.
    float k = 1.0f - std::exp(-deltaTime / damping);
    position = glm::mix(state_.position, position, k);
    rotation = glm::normalize(glm::slerp(state_.rotation, rotation, k));
  }
  state_ = {position, rotation, fieldOfView};
  hasState_ = true;
  if (position != t.position() || rotation != t.rotation()) t.SetPositionAndRotation(position, rotation);
}

void VirtualCamera::OnEnable() {
  activationOrder_ = ++g_activations;
  hasState_ = false;
  runtime().System<RenderRegistry>().Add(*this);
}

void VirtualCamera::OnDisable() {
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
