// Where a camera is, where it looks and how wide it sees: what virtual cameras ask for and what the camera
// brain blends between. Cameras look along their forward (+z) with their right (+x) to the right of the
// screen and their up (+y) up, the axes every transform uses; the view space is x right, y up, z away
// from the camera, and the projection maps it to OpenGL's clip space.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct CameraState {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 40.0f;  // vertical, degrees

  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation * glm::vec3(0, 1, 0); }

  glm::mat4 ViewMatrix() const;
  static glm::mat4 Projection(float fieldOfView, float aspect, float nearPlane, float farPlane);

  // Positions and fields of view interpolate, rotations slerp; t is clamped to [0, 1].
  static CameraState Blend(const CameraState& from, const CameraState& to, float t);
};

// Slow at both ends (cubic), for camera blends.
float EaseInOut(float t);

// The rotation whose forward is `forward` with its up as close to `up` as possible; the identity when
// `forward` has no length.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
