/*
 * Opens a launcher together with its tile and hands whoever enters its area to the player's
 * slingshot user. Awake subscribes to the tile and the animation relay, and the tile's activation
 * then subscribes to the area. The user calls back into AnimateShot, which sets isArming; the
 * relay's shot clears it, and entries in between are dropped.
 */
#include "game/transport/Slingshot.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/transport/PlayerRides.h"
#include "game/transport/SlingshotAnimationEvent.h"
#include "game/transport/SlingshotUser.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/Tile.h"

namespace pellora {

void Slingshot::Awake() {
  slingshotTriggerHash = engine::Animator::StringToHash(slingshotTriggerName);
  parentTile = gameObject().GetComponentInParent<Tile>();
  if (Tile* tile = parentTile.Get()) {
    tileToken = tile->OnActivate.Add([this](bool isInitializing) { OnTileActivated(isInitializing); });
  } else {
    engine::Log::Error("[Slingshot] '" + gameObject().name() + "' stands on no tile; it is left closed.");
  }
  if (slingshotAnimationEvent != nullptr) {
    shotToken = slingshotAnimationEvent->OnShot.Add([this] { isArming = false; });
  } else {
    engine::Log::Warning("[Slingshot] '" + gameObject().name() +
                         "' has no animation event: its shots leave after the shortest arming.");
  }
  if (targetTransform == nullptr || slingshotSlot == nullptr) {
    engine::Log::Error("[Slingshot] '" + gameObject().name() +
                       "' needs a slot and a target (slingshotSlot, targetTransform); it is left closed.");
    return;
  }
  // Turns the launcher about the vertical only, as height is dropped. A target offset of (3, 5, 4)
  // becomes (3, 0, 4) and gives the forward (0.6, 0, 0.8). A target straight above or below leaves
  // the authored rotation, since a zero vector can't be normalized.
  glm::vec3 toTarget = targetTransform->position() - transform().position();
  toTarget.y = 0;
  if (glm::length(toTarget) > 1e-4f) transform().SetForward(glm::normalize(toTarget));
}

void Slingshot::OnDestroy() {
  if (Tile* tile = parentTile.Get()) tile->OnActivate.Remove(tileToken);
  if (slingshotAnimationEvent != nullptr) slingshotAnimationEvent->OnShot.Remove(shotToken);
  if (interactableArea != nullptr) interactableArea->OnAreaEntered.Remove(enterToken);
}

bool Slingshot::IsReady() const {
  return interactableArea != nullptr && interactableArea->IsActive() && targetTransform != nullptr &&
         slingshotSlot != nullptr;
}

void Slingshot::OnTileActivated(bool isInitializing) {
  if (interactableArea == nullptr || targetTransform == nullptr || slingshotSlot == nullptr) return;
  // A token of 0 means not yet subscribed, so a repeated activation does not make one entry launch
  // twice.
  if (enterToken == 0) enterToken = interactableArea->OnAreaEntered.Add([this] { OnEnter(); });
  interactableArea->Activate(isInitializing);
}

void Slingshot::OnEnter() {
  if (isArming) return;
  if (SlingshotUser* user = PlayerRides::PlayerSlingshotUser()) user->UseSlingshot(*this);
}

// Called by SlingshotUser::Launch after it has subscribed to the shot, so the shot can't be
// missed.
void Slingshot::AnimateShot() {
  // Without the animation's event nothing would ever end the arming.
  isArming = slingshotAnimationEvent != nullptr;
  if (slingshotAnimator != nullptr) slingshotAnimator->SetTrigger(slingshotTriggerHash);
}

}  // namespace pellora
