/*
 * Shows, hides and scales a marker. Awake gathers the renderers and particle systems under the
 * object and records the pivot's scale, from which later swelling and resets are worked out. Scale
 * changes run as a sequence, one step per frame; Init or a new change first stops the one in
 * progress, so two never compete for the same pivot.
 */
#include "game/unlock/InteractableVisual.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace pellora {

void InteractableVisual::Awake() {
  renderers.reserve(2);
  particleSystems.reserve(2);
  gameObject().GetComponentsInChildren(renderers, true);
  gameObject().GetComponentsInChildren(lineRenderers, true);
  gameObject().GetComponentsInChildren(particleSystems, true);
  baseScale = ScalePivot().localScale();
}

engine::Transform& InteractableVisual::ScalePivot() const {
  return scalePivot != nullptr ? *scalePivot : transform();
}

void InteractableVisual::Init(engine::Transform& target) {
  transform().SetParent(&target, false);
  transform().SetLocalPosition(glm::vec3(0.0f));
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Stopped before the reset, since a sequence still running would overwrite the base scale on its
  // next step.
  scaleSequence.Stop();
  ScalePivot().SetLocalScale(baseScale);
}

void InteractableVisual::SetVisible(bool visible) {
  for (engine::MeshRenderer* renderer : renderers) renderer->SetEnabled(visible);
  for (engine::LineRenderer* renderer : lineRenderers) renderer->SetEnabled(visible);
  for (engine::ParticleSystem* particles : particleSystems) {
    if (visible) {
      particles->Play();
    } else {
      particles->Stop(true);
    }
  }
}

// The target comes from the base scale, not the current one, so repeated entries do not add up: a
// base of 2 swells to 2.3 each time.
void InteractableVisual::AnimateScaleIn() { StartScaleSequence(baseScale * ScaleInFactor, ScaleDuration); }

void InteractableVisual::AnimateScaleOut() { StartScaleSequence(baseScale, ScaleDuration); }

void InteractableVisual::StartScaleSequence(const glm::vec3& scale, float duration) {
  scaleSequence.Stop();
  // An inactive object takes the final scale at once, with no sequence started.
  if (!gameObject().activeInHierarchy()) {
    ScalePivot().SetLocalScale(scale);
    return;
  }
  scaleSequence = StartSequence(ScaleTo(this, scale, duration));
}

engine::Sequence InteractableVisual::ScaleTo(InteractableVisual* self, glm::vec3 target, float duration) {
  engine::Transform& pivot = self->ScalePivot();
  // Starting from the current scale lets an exit in mid-swell shrink from there without a jump.
  const glm::vec3 start = pivot.localScale();
  float elapsed = 0.0f;
  while (elapsed < duration) {
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    pivot.SetLocalScale(glm::mix(start, target, t));
    co_await engine::NextFrame();
    elapsed += engine::Time::DeltaTime();
  }
  // The loop can end short of the target: with 0.1 s and frames of 0.04 s it blends at 0, 0.4 and
  // 0.8, then stops at 0.12 s. This line lands exactly on the target, also for a duration of 0,
  // which skips the loop and its division.
  pivot.SetLocalScale(target);
}

}  // namespace pellora
