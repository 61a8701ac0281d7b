/*
 * Keeps what a renderer shows and counts its changes: a setter returns early on an equal value,
 * otherwise stores it and bumps version_, so repeating a value triggers no rebuild. Enabling adds
 * the component to RenderRegistry and disabling takes it out.
 */
#include "engine/render/MeshRenderer.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::SetMesh(std::string name) {
  if (name == mesh_) return;
  mesh_ = std::move(name);
  ++version_;
}

void MeshRenderer::SetColor(const glm::vec4& color) {
  if (color == color_) return;
  color_ = color;
  ++version_;
}

void MeshRenderer::SetMaterial(MeshMaterial material) {
  if (material == material_) return;
  material_ = material;
  ++version_;
}

void MeshRenderer::SetCastShadows(bool castShadows) {
  if (castShadows == castShadows_) return;
  castShadows_ = castShadows;
  ++version_;
}

void MeshRenderer::SetRenderQueue(int queue) {
  if (queue == renderQueue_) return;
  renderQueue_ = queue;
  ++version_;
}

void MeshRenderer::SetLocalPose(const glm::mat4& pose) {
  // The flag is tested as well, so a first explicit identity pose still counts as a change.
  if (hasLocalPose_ && pose == localPose_) return;
  localPose_ = pose;
  hasLocalPose_ = true;
  ++version_;
}

void MeshRenderer::ClearLocalPose() {
  if (!hasLocalPose_) return;
  localPose_ = glm::mat4(1);
  hasLocalPose_ = false;
  ++version_;
}

void MeshRenderer::OnEnable() {
  runtime().System<RenderRegistry>().Add(*this);
}

void MeshRenderer::OnDisable() {
  isVisible_ = false;
  // FindSystem can yield null, and then there is no registry to leave.
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
