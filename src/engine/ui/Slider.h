// A value between a minimum and a maximum, set by code or by pressing and dragging along the slider.
// The fill rectangle grows from the slider's start to the value and the handle sits at the value; the
// pointer is measured along the handle's parent rectangle (else the fill's parent, else the slider's own).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
 public:
  Event<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // The value is clamped into the new range (raising onValueChanged if that moves it). A range given
  // backwards is taken as written: the value then stays between the two, like a reversed slider.
  void SetMinValue(float value);
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool wholeNumbers);

  float value() const { return value_; }
  // Clamped to the range and rounded when whole numbers are on; NaN is ignored. Raises onValueChanged
  // when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void Start() override;

 private:
  float Constrain(float value) const;
  bool Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(glm::vec2 screenPosition);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine
