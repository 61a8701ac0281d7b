// An on/off control: a click flips `isOn` and raises `onValueChanged` with the new value. The checkmark
// graphic, when set, is enabled exactly while the toggle is on.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the value changes.
  void SetIsOn(bool isOn);
  // For restoring a stored setting without reacting to it.
  void SetIsOnWithoutNotify(bool isOn);

  void OnPointerClick(const PointerEventData& event) override;
  void Start() override;

 private:
  void UpdateGraphic();

  bool isOn_ = true;
};

}  // namespace engine
