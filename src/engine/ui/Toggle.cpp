/*
 * Clicks, scripted changes and the start all end in UpdateGraphic, which matches the graphic's
 * enabled flag to the value before onValueChanged is raised.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool isOn) {
  if (isOn == isOn_) return;
  SetIsOnWithoutNotify(isOn);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
  isOn_ = isOn;
  UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Start() {
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine
