/*
 * Turns a camera's pose and lens into matrices, and mixes two poses for a blend. Inputs that would
 * break the maths, such as a zero aspect or a zero-length direction, are replaced by usable ones
 * first.
 */
#include "engine/render/CameraState.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 CameraState::ViewMatrix() const {
  // The inverse of the camera's rigid placement.
  glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
  // The translation applies first, bringing the camera to the origin, and then the rotation is
  // undone.
  return inverseRotation * glm::translate(glm::mat4(1), -position);
}

glm::mat4 CameraState::Projection(float fieldOfView, float aspect, float nearPlane, float farPlane) {
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  float a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0f;
  float n = nearPlane > 0 ? nearPlane : 0.01f;
  // A far plane not beyond the near one would make the depth range empty or reversed.
  float f = farPlane > n ? farPlane : n + 1.0f;
  return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

CameraState CameraState::Blend(const CameraState& from, const CameraState& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  CameraState out;
  out.position = glm::mix(from.position, to.position, t);
  out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
  out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
  return out;
}

float EaseInOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The halves mirror each other: 0.25 gives 0.0625 and 0.75 gives 0.9375, meeting at 0.5.
  if (t < 0.5f) return 4.0f * t * t * t;
  float u = -2.0f * t + 2.0f;
  return 1.0f - u * u * u / 2.0f;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return {1, 0, 0, 0};
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 u = up;
  if (glm::dot(u, u) < 1e-12f || std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) {
    // An up parallel to the view direction leaves the roll undefined, so another axis stands in.
    u = std::abs(f.y) > 0.9f ? glm::vec3(0, 0, f.y > 0 ? -1 : 1) : glm::vec3(0, 1, 0);
  }
  // glm's left-handed look-at maps +z to `f` and keeps +y toward `u`: our forward is +z.
  return glm::quatLookAtLH(f, glm::normalize(u));
}

}  // namespace engine
