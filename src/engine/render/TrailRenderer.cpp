/*
 * Expires old trail points, records new ones by distance moved, and keeps a separate head at the
 * object's exact position between recordings.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  const double now = Time::TimeSinceStart();
  while (!points_.empty() && now - points_.front().time > static_cast<double>(time)) points_.pop_front();
  // Expiry ran above, so the remaining points still age out once emission stops; only the head
  // disappears at once.
  if (!emitting) {
    hasHead_ = false;
    return;
  }
  glm::vec3 p = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
    points_.push_back({p, now});
  }
  head_ = {p, now};
  hasHead_ = true;
}

void TrailRenderer::OnEnable() {
  Clear();
  runtime().System<RenderRegistry>().Add(*this);
}

void TrailRenderer::OnDisable() {
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
