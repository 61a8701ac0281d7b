// The world selector's spot on the map: when the player walks into its area, the selector opens, with the
// world after the current one enabled when `enableNextWorld` is set (the spot at a world's end).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pellora {

class InteractableArea;

class ShowPopupChangeWorld : public engine::Component {
 public:
  // Authored.
  bool enableNextWorld = false;
  InteractableArea* interactableArea = nullptr;

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<InteractableArea> area;
  engine::EventToken enteredToken = 0;
};

}  // namespace pellora
