// The marker shown on an interactable area: its renderers and particles are switched together, and its
// scale pivot swells while the player stands in the area. Either placed in the scene or lent by the pool.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace pellora {

class InteractableVisual : public engine::Component {
 public:
  static constexpr float ScaleInFactor = 1.15f;
  static constexpr float ScaleDuration = 0.1f;

  // Authored; the marker's own transform when not set.
  engine::Transform* scalePivot = nullptr;

  void Awake() override;

  // Places the marker on `target` (child at its origin, no rotation) at its base scale.
  void Init(engine::Transform& target);
  void SetVisible(bool visible);
  void AnimateScaleIn();
  void AnimateScaleOut();
  // Blends the pivot's scale from where it stands now to `scale` over `duration` seconds.
  void StartScaleSequence(const glm::vec3& scale, float duration);

  const glm::vec3& BaseScale() const { return baseScale; }
  engine::Transform& ScalePivot() const;
  bool IsScaling() const { return scaleSequence.IsRunning(); }

 private:
  static engine::Sequence ScaleTo(InteractableVisual* self, glm::vec3 target, float duration);

  std::vector<engine::MeshRenderer*> renderers;
  std::vector<engine::LineRenderer*> lineRenderers;
  std::vector<engine::ParticleSystem*> particleSystems;
  glm::vec3 baseScale{1.0f};
  engine::SequenceHandle scaleSequence;
};

}  // namespace pellora
