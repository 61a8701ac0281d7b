/*
 * Gives a canvas its scale, its place among nested canvases and its link to pointer input. Awake
 * ensures a rectangle exists, while enabling and disabling add and remove the canvas from UiInput.
 * Hierarchy questions are answered by walking the parents on each call, so nothing is cached when
 * objects move.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiInput.h"

namespace engine {

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  // Computed from the current screen size on every call; an enabled scaler takes precedence over
  // scaleFactor_.
  if (const auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
    return scaler->ComputeScaleFactor(Screen::size());
  }
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float scaleFactor) {
  // The finite test is needed for NaN, which would pass the `<= 0` comparison.
  if (!std::isfinite(scaleFactor) || scaleFactor <= 0) {
    Log::Warning("Canvas '" + name() + "': scale factor must be positive, keeping " +
                 std::to_string(scaleFactor_));
    return;
  }
  scaleFactor_ = scaleFactor;
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().parentObject(); o != nullptr; o = o->parentObject()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  // Overwritten at each canvas met on the way up, so the topmost wins; without canvas ancestors it
  // stays this one.
  Canvas* outermost = this;
  for (const GameObject* o = gameObject().parentObject(); o != nullptr; o = o->parentObject()) {
    if (Canvas* c = o->GetComponent<Canvas>()) outermost = c;
  }
  return outermost;
}

RectTransform* Canvas::rectTransform() const {
  return GetComponent<RectTransform>();
}

void Canvas::Awake() {
  if (GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  runtime().System<UiInput>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // The input system may already be gone while the runtime shuts down.
  if (UiInput* input = runtime().FindSystem<UiInput>()) input->RemoveCanvas(*this);
}

}  // namespace engine
