/*
 * Turns an overlap test and a lock into StartHit and StopHit calls on the player, and feeds the
 * pivot's position to the zone mapping. Inject has to come before Awake, which subscribes to the
 * mapping manager only if one was found; hitting works without it.
 */
#include "game/player/PlayerDetection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/player/Player.h"
#include "game/world/IHittable.h"
#include "game/world/IInteractible.h"
#include "game/world/MappingManager.h"

namespace pellora {

void PlayerDetection::Inject(const engine::di::Container& container) {
  _mappingManager = container.TryResolve<MappingManager>();
  if (_mappingManager == nullptr) {
    engine::Log::Error("[PlayerDetection] No MappingManager is bound: zones will not be detected.");
  }
}

void PlayerDetection::Awake() {
  _detectionLocker.RemoveAllLock();
  _isHitting = false;
  if (player == nullptr) player = gameObject().GetComponentInParent<Player>();
  if (_mappingManager != nullptr) {
    _enterToken = _mappingManager->OnEnter.Add([this](engine::GameObject& zone) { OnZoneEnter(zone); });
    _exitToken = _mappingManager->OnExit.Add([this](engine::GameObject& zone) { OnZoneExit(zone); });
  }
}

// The handlers capture this, so leaving them subscribed would let the manager call into a
// destroyed component.
void PlayerDetection::OnDestroy() {
  if (_mappingManager != nullptr) {
    _mappingManager->OnEnter.Remove(_enterToken);
    _mappingManager->OnExit.Remove(_exitToken);
  }
}

bool PlayerDetection::CheckHittableOverlaps() {
  if (toolHolder == nullptr) return false;
  const engine::Transform& t = transform();
  const glm::vec3& extents = Extents();
  const glm::quat rotation = t.rotation();
  // The centre moves forward by the box's own z extent, 0.1 by default and 0.75 when upsized, so a
  // deeper box is also set further ahead.
  const glm::vec3 center = t.position() + rotation * glm::vec3(0, 0, extents.z);
  const int count = engine::Physics::OverlapBox(center, extents, _colliders.data(), OverlapsCapacity, rotation,
                                                interactableLayer);
  for (int i = 0; i < count; ++i) {
    auto* hittable = _colliders[static_cast<std::size_t>(i)]->gameObject().GetComponent<IHittable>();
    if (hittable != nullptr && hittable->CanBeHit(*toolHolder)) return true;
  }
  return false;
}

void PlayerDetection::Update() {
  const bool canHit = CheckHittableOverlaps();
  // The player is told only about changes. If something can be hit in frames 1 to 4 and a lock
  // arrives before frame 3, StartHit goes out in frame 1 and StopHit in frame 3; once the lock is
  // released, the next frame starts again.
  if (!canHit || _detectionLocker.HasLock()) {
    if (_isHitting) {
      _isHitting = false;
      if (player != nullptr) player->StopHit();
    }
  } else if (!_isHitting) {
    _isHitting = true;
    if (player != nullptr) player->StartHit();
  }
  // Runs whatever the lock says, so zones still notice a character that may not hit.
  if (_mappingManager != nullptr && player != nullptr && player->Pivot() != nullptr) {
    _mappingManager->Check(player->Pivot()->position());
  }
}

void PlayerDetection::OnZoneEnter(engine::GameObject& zone) {
  if (auto* interactible = zone.GetComponent<IInteractible>()) interactible->OnEnter();
}

void PlayerDetection::OnZoneExit(engine::GameObject& zone) {
  if (auto* interactible = zone.GetComponent<IInteractible>()) interactible->OnExit();
}

}  // namespace pellora
