/*
 * Hooks the parent tile's OnActivate and, when it fires, unlocks the injected spawner unless that
 * is already done. Inject has to run before the tile activates, since the callback uses the
 * spawner pointer without a null check.
 */
#include "game/powerups/TriggerPowerup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/powerups/PowerupSpawner.h"
#include "game/world/Tile.h"

namespace pellora {

void TriggerPowerup::Inject(const engine::di::Container& container) {
  _powerupSpawner = &container.Resolve<PowerupSpawner>();
}

void TriggerPowerup::Awake() {
  _parentTile = gameObject().GetComponentInParent<Tile>();
  if (!_parentTile) {
    engine::Log::Warning("[TriggerPowerup] " + gameObject().name() + " is not on a tile: it never unlocks");
    return;
  }
  _activateToken = _parentTile->OnActivate.Add([this](bool /*isInitializing*/) {
    if (_powerupSpawner->IsUnlocked()) return;
    engine::Log::Info("Powerup up unlocked");
    _powerupSpawner->UnlockPowerup();
  });
}

void TriggerPowerup::OnDestroy() {
  // Without a tile, Awake returns early and the token stays 0, so there is nothing to remove.
  if (Tile* tile = _parentTile.Get(); tile != nullptr && _activateToken != 0) tile->OnActivate.Remove(_activateToken);
}

}  // namespace pellora
