/*
 * Copies the toggle's value to the animator on each change; without either of the two, Refresh
 * does nothing.
 */
#include "game/ui/ToggleController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

namespace pellora {

void ToggleController::Awake() {
  if (toggle == nullptr) toggle = GetComponent<engine::Toggle>();
  if (animator == nullptr) animator = GetComponent<engine::Animator>();
  if (toggle == nullptr) return;
  engine::Ref<ToggleController> self(this);
  valueToken = toggle->onValueChanged.Add([self](bool) {
    if (ToggleController* c = self.Get()) c->Refresh();
  });
  // The event reports only later changes, so the starting value is copied here.
  Refresh();
}

void ToggleController::Refresh() {
  if (toggle != nullptr && animator != nullptr) animator->SetBool(kIsOn, toggle->isOn());
}

void ToggleController::OnDestroy() {
  if (toggle != nullptr) toggle->onValueChanged.Remove(valueToken);
}

}  // namespace pellora
