/*
 * Keeps a line's points, converts them to world space on request, and lists the line in the render
 * registry while it is enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<std::size_t>(index)] = position;
}

// Replaces whatever `out` held. `loop` adds no closing point here.
void LineRenderer::GetWorldPositions(std::vector<glm::vec3>& out) const {
  out.clear();
  out.reserve(positions_.size());
  if (useWorldSpace) {
    out.insert(out.end(), positions_.begin(), positions_.end());
    return;
  }
  const glm::mat4& m = transform().localToWorldMatrix();
  // The 1 as fourth component lets the matrix's translation apply.
  for (const glm::vec3& p : positions_) out.emplace_back(m * glm::vec4(p, 1));
}

void LineRenderer::OnEnable() {
  runtime().System<RenderRegistry>().Add(*this);
}

void LineRenderer::OnDisable() {
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
