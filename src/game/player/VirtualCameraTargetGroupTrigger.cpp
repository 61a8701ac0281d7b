/*
 * Sets a virtual camera's priority from two flags: whether the tile is open and whether the player
 * is inside the trigger. Tile activation and trigger contacts may come in either order; each
 * records its flag, and ApplyPriority acts once the tile is open. The player's forward point joins
 * the target group on the first attempt that finds it, in Awake or at a later entry.
 */
#include "game/player/VirtualCameraTargetGroupTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/Player.h"
#include "game/world/Tile.h"

namespace pellora {

void VirtualCameraTargetGroupTrigger::Awake() {
  if (virtualCamera != nullptr) {
    virtualCamera->priority = 0;
  } else {
    engine::Log::Warning("VirtualCameraTargetGroupTrigger '" + name() + "' has no virtual camera");
  }
  AddForwardPointToGroup();

  if (tile == nullptr) {
    engine::Log::Warning("VirtualCameraTargetGroupTrigger '" + name() +
                         "' has no tile; its camera never takes over");
    return;
  }
  // Remembers the tile subscribed to, so OnDestroy unsubscribes from that one even if the public
  // field has changed.
  _tile = tile;
  // The callback looks the trigger up through a reference at each call instead of holding a plain
  // pointer to it.
  engine::Ref<VirtualCameraTargetGroupTrigger> self(this);
  _tileToken = tile->OnActivate.Add([self](bool /*isInitializing*/) {
    if (VirtualCameraTargetGroupTrigger* trigger = self.Get()) trigger->OnTileActivated();
  });
  // A trigger created under a tile that is already open would otherwise wait for an activation that has
  // passed.
  if (tile->IsUnlocked()) OnTileActivated();
}

void VirtualCameraTargetGroupTrigger::OnDestroy() {
  if (Tile* subscribed = _tile.Get()) subscribed->OnActivate.Remove(_tileToken);
  _tile.Reset();
  _tileToken = 0;
}

void VirtualCameraTargetGroupTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  _isInsideTrigger = true;
  AddForwardPointToGroup();
  // Before the tile opens only the flag is kept; a player already inside then gets the camera from
  // OnTileActivated.
  if (_isTileActivated) ApplyPriority();
}

void VirtualCameraTargetGroupTrigger::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  _isInsideTrigger = false;
  if (_isTileActivated) ApplyPriority();
}

void VirtualCameraTargetGroupTrigger::OnTileActivated() {
  _isTileActivated = true;
  ApplyPriority();
}

void VirtualCameraTargetGroupTrigger::ApplyPriority() {
  // With the authored priority of 10 the camera gets 10 inside and 0 outside.
  if (virtualCamera != nullptr) virtualCamera->priority = _isInsideTrigger ? priority : 0;
}

void VirtualCameraTargetGroupTrigger::AddForwardPointToGroup() {
  // Entry calls this each time, and the flag keeps the same point from being added twice.
  if (_forwardPointAdded) return;
  if (targetGroup == nullptr) {
    engine::Log::Warning("VirtualCameraTargetGroupTrigger '" + name() + "' has no target group");
    _forwardPointAdded = true;  // said once; there is nothing to add to
    return;
  }
  Player* player = Player::Instance();
  engine::Transform* forwardPoint = player != nullptr ? player->ForwardPoint() : nullptr;
  if (forwardPoint == nullptr) return;  // tried again when the character enters
  targetGroup->AddMember(&forwardPoint->gameObject(), ForwardPointWeight, ForwardPointRadius);
  _forwardPointAdded = true;
}

}  // namespace pellora
