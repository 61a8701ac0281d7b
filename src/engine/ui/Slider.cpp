/*
 * Keeps a constrained value and mirrors it in the anchors of the fill and handle. Changes to the
 * value pass through Set, which constrains it, stores it, updates the visuals and then notifies.
 * Pointer input is turned into a fraction of the track and takes the same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool IsHorizontal(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool IsReversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::SetMinValue(float value) {
  if (std::isnan(value)) return;
  minValue_ = value;
  Set(value_, true);
  // Set returns early if the value stays the same, yet its fraction may have moved: 5 in 0 to 10
  // sits at 0.5, but at 0.25 once the maximum is 20.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (std::isnan(value)) return;
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::Constrain(float value) const {
  // std::clamp needs ordered bounds, and the range may be given backwards.
  float lo = std::min(minValue_, maxValue_);
  float hi = std::max(minValue_, maxValue_);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers_) {
    value = std::round(value);
    // Rounding may step out of a range whose ends are not whole.
    if (value < lo) value = std::ceil(lo);
    if (value > hi) value = std::floor(hi);
    // In 1.2 to 3.7, 1.3 rounds to 1 and is raised to 2. A range without a whole number, such as
    // 1.2 to 1.4, ends at its nearer bound here.
    value = std::clamp(value, lo, hi);
  }
  return value;
}

bool Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return false;
  float next = Constrain(value);
  if (next == value_) return false;
  value_ = next;
  UpdateVisuals();
  // Listeners run last, so they see the new value and anchors.
  if (notify) onValueChanged.Invoke(value_);
  return true;
}

void Slider::SetValue(float value) {
  Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  // Also holds for a backwards range: 7.5 from 10 to 0 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  t = std::clamp(t, 0.0f, 1.0f);
  SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::UpdateVisuals() {
  int axis = IsHorizontal(direction) ? 0 : 1;
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 lo(0, 0);
    glm::vec2 hi(1, 1);
    if (IsReversed(direction)) {
      lo[axis] = 1 - t;
    } else {
      hi[axis] = t;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 lo(0, 0);
    glm::vec2 hi(1, 1);
    float at = IsReversed(direction) ? 1 - t : t;
    // Equal anchors pin the handle along the axis; across it they still stretch.
    lo[axis] = at;
    hi[axis] = at;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(glm::vec2 screenPosition) {
  const RectTransform* area = nullptr;
  if (RectTransform* handle = handleRect.Get()) area = handle->parentRectTransform();
  if (area == nullptr) {
    if (RectTransform* fill = fillRect.Get()) area = fill->parentRectTransform();
  }
  if (area == nullptr) area = GetComponent<RectTransform>();
  if (area == nullptr) return;
  glm::vec2 local;
  if (!area->ScreenPointToLocalPoint(screenPosition, local)) return;
  Rect r = area->rect();
  int axis = IsHorizontal(direction) ? 0 : 1;
  float length = r.size()[axis];
  // Written as a negation so that a NaN length is refused too.
  if (!(length > 0)) return;
  float t = std::clamp((local[axis] - r.min()[axis]) / length, 0.0f, 1.0f);
  SetNormalizedValue(IsReversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
  // Ignores drags whose press was not accepted.
  if (isPressed()) SetFromPointer(event.position);
}

void Slider::Start() {
  // Assigning the direction or the rectangles does not move anything, so their first layout
  // happens here.
  UpdateVisuals();
}

}  // namespace engine
