// Put on a tile: opening the tile unlocks powerups for good (in the first world, where they start locked).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"

namespace pellora {

class PowerupSpawner;
class Tile;

class TriggerPowerup : public engine::Component, public engine::di::Injectable {
 public:
  void Inject(const engine::di::Container& container) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  PowerupSpawner* _powerupSpawner = nullptr;
  engine::Ref<Tile> _parentTile;
  engine::EventToken _activateToken = 0;
};

}  // namespace pellora
