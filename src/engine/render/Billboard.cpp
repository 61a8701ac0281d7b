#include "engine/render/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Billboard::FaceCamera(const Camera& camera) {
  glm::quat target = camera.transform().rotation();
  // Writing the same rotation would still count as a move and rebuild instance batches.
  if (glm::all(glm::equal(transform().rotation(), target))) return;
  transform().SetRotation(target);
}

void Billboard::LateUpdate() {
  if (Camera* camera = Camera::Main(runtime())) FaceCamera(*camera);
}

void Billboard::OnEnable() {
  runtime().System<RenderRegistry>().Add(*this);
}

void Billboard::OnDisable() {
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
