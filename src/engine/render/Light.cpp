/*
 * Registers lights with the runtime's render registry while they are enabled, and finds the sun
 * among them.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

glm::vec3 Light::direction() const {
  return transform().forward();
}

// The first directional light in the registry's order, or null when there is no registry or no
// such light.
Light* Light::Sun(Runtime& runtime) {
  RenderRegistry* registry = runtime.FindSystem<RenderRegistry>();
  if (registry == nullptr) return nullptr;
  for (Light* light : registry->lights()) {
    if (light->type == LightType::Directional) return light;
  }
  return nullptr;
}

void Light::OnEnable() {
  runtime().System<RenderRegistry>().Add(*this);
}

void Light::OnDisable() {
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
