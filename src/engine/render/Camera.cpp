/*
 * Picks the main camera and converts between world and screen coordinates. Enabled cameras sit in
 * the runtime's RenderRegistry, which Main searches. Both point conversions build the same
 * view-projection matrix from the given screen size, so a point and a ray agree only when the
 * caller passes the same size to each.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Screen.h"

namespace engine {

Camera* Camera::Main(Runtime& runtime) {
  // The registry holds only the enabled cameras (one or two): the search is a few comparisons, and it
  // always sees a camera replaced, retagged or destroyed. Call it where the camera is needed rather than
  // keeping the pointer.
  static const std::string kTag = "MainCamera";
  RenderRegistry* registry = runtime.FindSystem<RenderRegistry>();
  // The empty check also protects the front() call below, the fallback when no camera carries the
  // tag.
  if (registry == nullptr || registry->cameras().empty()) return nullptr;
  for (Camera* camera : registry->cameras()) {
    if (camera->gameObject().CompareTag(kTag)) return camera;
  }
  return registry->cameras().front();
}

CameraState Camera::state() const {
  return {transform().position(), transform().rotation(), fieldOfView};
}

float Camera::ScreenAspect() {
  // A height of zero gives a square aspect instead of a division by zero.
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
                              : 1.0f;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // The size is half the visible height: size 5 at aspect 2 shows x from -10 to 10 and y from -5
    // to 5.
    const float h = orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
  }
  return CameraState::Projection(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

std::optional<glm::vec2> Camera::WorldToScreenPoint(const glm::vec3& point, glm::vec2 screenSize) const {
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  glm::vec4 clip = ViewProjectionMatrix(aspect) * glm::vec4(point, 1);
  // Rejects points at or behind the eye in perspective, where dividing by w would fail or mirror
  // them. Points beyond the screen edges still get a result.
  if (clip.w <= 1e-6f) return std::nullopt;
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps -1..1 to 0..size: on an 800 by 600 screen, (0, 0.5) becomes (400, 450).
  return (ndc * 0.5f + 0.5f) * screenSize;
}

void Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize, glm::vec3& origin,
                              glm::vec3& direction) const {
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  glm::mat4 inverse = glm::inverse(ViewProjectionMatrix(aspect));
  // The inverse mapping: (400, 450) gives (0, 0.5) again. An empty screen uses its centre.
  glm::vec2 ndc =
      screenSize.x > 0 && screenSize.y > 0 ? screenPoint / screenSize * 2.0f - 1.0f : glm::vec2(0);
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  // The ray starts at the unprojected depth -1, not at the camera's position; the divide by w
  // undoes the perspective.
  origin = glm::vec3(nearPoint) / nearPoint.w;
  direction = glm::normalize(glm::vec3(farPoint) / farPoint.w - origin);
}

void Camera::OnEnable() {
  runtime().System<RenderRegistry>().Add(*this);
}

void Camera::OnDisable() {
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
