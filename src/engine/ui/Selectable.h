// Base of the interface controls (Button, Toggle, Slider): whether the control reacts, which depends on
// its own flag, on being active and enabled and on the canvas groups above it, and whether it is held.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // The graphic the renderer tints to show the control's state; may be none.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Own flag, active and enabled, and no canvas group above that forbids interaction.
  bool IsInteractable() const;
  // Held down by a pointer that pressed it while it was interactable.
  bool isPressed() const { return pressed_ && IsInteractable(); }

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
