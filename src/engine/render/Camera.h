// The real camera the world is drawn from: a perspective view from its object's transform (see
// CameraState for the axes), the sky behind the world and the fog toward it. The main camera is the one
// tagged "MainCamera", or the first enabled camera; virtual cameras steer it through a CameraBrain.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/CameraState.h"

namespace engine {

class Runtime;

class Camera : public Component {
 public:
  float fieldOfView = 40.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 400.0f;
  // The clear colour, which is also the sky at the horizon (fading to the sky colour overhead) and the
  // colour the fog fades the world into.
  glm::vec4 backgroundColor{0.78f, 0.89f, 0.96f, 1};
  glm::vec4 skyColor{0.40f, 0.64f, 0.92f, 1};
  // Distances over which the world fades into the background colour; fogEnd <= fogStart turns fog off.
  float fogStart = 60.0f;
  float fogEnd = 220.0f;
  // An orthographic camera sees a box `orthographicSize` high above and below its axis (the screen
  // layer's tutorial camera); the default is a perspective view.
  bool orthographic = false;
  float orthographicSize = 5.0f;

  static Camera* Main(Runtime& runtime);

  CameraState state() const;
  // Width over height of the screen (Screen's size).
  static float ScreenAspect();
  glm::mat4 ViewMatrix() const { return state().ViewMatrix(); }
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::mat4 ViewProjectionMatrix(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

  // Screen pixels with the origin at the lower left (as Screen and the interface use), or none for a
  // point behind the camera.
  std::optional<glm::vec2> WorldToScreenPoint(const glm::vec3& point, glm::vec2 screenSize) const;
  // The ray from the camera through a screen point; `direction` has unit length.
  void ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize, glm::vec3& origin,
                        glm::vec3& direction) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int renderSlot_ = -1;
};

}  // namespace engine
