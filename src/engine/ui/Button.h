// A control that raises `onClick` when a pointer is pressed and released over it while it is
// interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& event) override;
  // Clicks as a pointer would (tests, keyboard shortcuts, the autoplay bot): only when interactable.
  void Press();
};

}  // namespace engine
