// Activates an interactable area when the tile it stands on opens, with the tile's restoring flag.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {

class InteractableArea;
class Tile;

class ActivateInteractableAreaOnTile : public engine::Component {
 public:
  InteractableArea* interactableArea = nullptr;  // authored

  void Awake() override;
  void OnDestroy() override;

  Tile* ParentTile() const { return parentTile.Get(); }

 private:
  engine::Ref<Tile> parentTile;
  engine::EventToken activateToken = 0;
};

}  // namespace pellora
