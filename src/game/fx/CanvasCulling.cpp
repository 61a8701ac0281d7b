/*
 * Polls the target renderer each frame but touches the three lists only when visibility changes,
 * so an element switched elsewhere keeps that state until the next change.
 */
#include "game/fx/CanvasCulling.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace pellora {

void CanvasCulling::Update() {
  // Without a target the elements count as out of view.
  const bool visible = cullingTargetRenderer != nullptr && cullingTargetRenderer->isVisible();
  if (visible == isVisible) return;
  isVisible = visible;
  for (engine::Canvas* canvas : canvases) {
    if (canvas != nullptr) canvas->SetEnabled(visible);
  }
  for (engine::Component* raycaster : raycasters) {
    if (raycaster != nullptr) raycaster->SetEnabled(visible);
  }
  for (engine::Animator* animator : animators) {
    if (animator != nullptr) animator->SetEnabled(visible);
  }
}

}  // namespace pellora
