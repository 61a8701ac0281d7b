/*
 * Works out where an interface element lies from its parent's rectangle, which is worked out the
 * same way from the one above it, up to a root. Apart from the layout values only a handle to the
 * parent's rectangle is kept, so no computed rectangle can go stale. Points travel from local
 * space, whose origin is the pivot, through each ancestor into the root's space, then either to
 * screen pixels or through the root's own Transform into the scene. ScreenPointToLocalPoint runs
 * the same path backwards.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// The top of the chain of rectangles this one is laid out in.
const RectTransform& ChainRoot(const RectTransform& start) {
  const RectTransform* node = &start;
  while (RectTransform* parent = node->parentRectTransform()) node = parent;
  return *node;
}

// A screen-space canvas at the top of the chain fills the screen; it ignores its own layout values.
const Canvas* ScreenCanvasAt(const RectTransform& root) {
  const Canvas* canvas = root.GetComponent<Canvas>();
  if (canvas == nullptr || canvas->renderMode != RenderMode::ScreenSpaceOverlay) return nullptr;
  return canvas;
}

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
  GameObject* parent = gameObject().parentObject();
  if (parent == nullptr) return nullptr;
  if (RectTransform* cached = parentRect_.Get(); cached != nullptr && &cached->gameObject() == parent && !cached->destroyed())
    return cached;
  // A parent object without a RectTransform gives null here and so ends the chain, even if an
  // object further up has one.
  RectTransform* found = parent->GetComponent<RectTransform>();
  parentRect_ = found;
  return found;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* outermost = nullptr;
  // Walks objects rather than rectangles, so an object without a RectTransform does not stop the
  // search.
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parentObject()) {
    if (Canvas* c = o->GetComponent<Canvas>()) outermost = c;
  }
  return outermost;
}

Rect RectTransform::parentRect() const {
  if (RectTransform* parent = parentRectTransform()) return parent->rect();
  // A root is laid out in a zero rectangle at its own origin: its size is the size delta.
  return {};
}

glm::vec2 RectTransform::localPivotPosition() const {
  Rect parent = parentRect();
  glm::vec2 lo = parent.min() + parent.size() * anchorMin;
  glm::vec2 hi = parent.min() + parent.size() * anchorMax;
  // With a parent spanning -100 to 100, anchors 0 and 1, pivot 0.25 and anchored position 10, this
  // gives -100 + 200 * 0.25 + 10 = -40.
  return lo + (hi - lo) * pivot + anchoredPosition_;
}

Rect RectTransform::rect() const {
  glm::vec2 size;
  const RectTransform* parentRectangle = parentRectTransform();
  const Canvas* screenCanvas = parentRectangle == nullptr ? ScreenCanvasAt(*this) : nullptr;
  if (screenCanvas != nullptr) {
    // Screen pixels are divided by the canvas scale here because localToWorldMatrix multiplies by
    // it again.
    size = Screen::size() / screenCanvas->scaleFactor();
  } else {
    // A root is laid out in a zero rectangle at its own origin: its size is the size delta.
    const Rect parent = parentRectangle != nullptr ? parentRectangle->rect() : Rect{};
    // A parent 200 wide with anchors 0.25 and 0.75 and a size delta of -20 gives 200 * 0.5 - 20 =
    // 80.
    size = parent.size() * (anchorMax - anchorMin) + sizeDelta_;
  }
  glm::vec2 min = -pivot * size;
  return {min.x, min.y, size.x, size.y};
}

glm::vec2 RectTransform::offsetMin() const {
  // Lower-left corner relative to the anchorMin point.
  Rect parent = parentRect();
  glm::vec2 anchorPoint = parent.min() + parent.size() * anchorMin;
  return localPivotPosition() + rect().min() - anchorPoint;
}

glm::vec2 RectTransform::offsetMax() const {
  Rect parent = parentRect();
  glm::vec2 anchorPoint = parent.min() + parent.size() * anchorMax;
  return localPivotPosition() + rect().max() - anchorPoint;
}

// Moves the lower-left corner and keeps the upper-right one in place. With pivot 0.25 and a delta
// of 8, the size shrinks by 8 and the pivot moves by 6: the lower edge moves 6 + 2 = 8, the upper
// one 6 - 6 = 0.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
  glm::vec2 delta = offset - offsetMin();
  sizeDelta_ -= delta;
  anchoredPosition_ += delta * (glm::vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
  glm::vec2 delta = offset - offsetMax();
  sizeDelta_ += delta;
  // Growing by delta pushes the lower edge back by delta * pivot, and this shift cancels it.
  anchoredPosition_ += delta * pivot;
}

glm::mat4 RectTransform::localToCanvasMatrix() const {
  glm::mat4 m(1.0f);
  // Stops before the root, whose own placement localToWorldMatrix applies.
  for (const RectTransform* node = this; node->parentRectTransform() != nullptr;
       node = node->parentRectTransform()) {
    const Transform& t = node->transform();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(node->localPivotPosition(), 0.0f)) *
                      glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    // Each ancestor goes on the left, so a point passes through the innermost transform first.
    m = local * m;
  }
  return m;
}

glm::mat4 RectTransform::localToWorldMatrix() const {
  const RectTransform& root = ChainRoot(*this);
  glm::mat4 toCanvas = localToCanvasMatrix();
  if (const Canvas* canvas = ScreenCanvasAt(root)) {
    // The canvas rectangle's lower-left corner is the screen's origin.
    float scale = canvas->scaleFactor();
    Rect area = root.rect();
    // On a 1080 x 1920 screen with scale 2 and a centred pivot, the root spans (-270, -480) to
    // (270, 480); the shift and then the scale take those corners to (0, 0) and (1080, 1920).
    return glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f)) *
           glm::translate(glm::mat4(1.0f), glm::vec3(-area.min(), 0.0f)) * toCanvas;
  }
  return root.transform().localToWorldMatrix() * toCanvas;
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
  Rect r = rect();
  glm::mat4 m = localToWorldMatrix();
  const glm::vec2 local[4] = {
      {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
  std::array<glm::vec3, 4> corners;
  GetWorldCorners(corners);
  return corners;
}

Rect RectTransform::screenRect() const {
  if (ScreenCanvasAt(ChainRoot(*this)) == nullptr) return {};
  std::array<glm::vec3, 4> c = worldCorners();
  // Both bounds start at a corner, not at zero, which would stretch the box to the screen's
  // origin.
  glm::vec2 lo(c[0]);
  glm::vec2 hi(c[0]);
  for (const glm::vec3& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return Rect::MinMax(lo, hi);
}

glm::vec2 RectTransform::screenPosition() const {
  // The fourth column is the image of the local origin, which is the pivot.
  return glm::vec2(localToWorldMatrix()[3]);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) const {
  if (ScreenCanvasAt(ChainRoot(*this)) == nullptr) return false;
  // The overlay is an orthographic view along z: invert the plane's 2D part.
  glm::mat4 m = localToWorldMatrix();
  glm::vec2 a(m[0]);
  glm::vec2 b(m[1]);
  glm::vec2 t(m[3]);
  float det = a.x * b.y - a.y * b.x;
  // A NaN determinant would pass the size comparison, hence the finite test. On failure localPoint
  // is left untouched.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
  glm::vec2 d = screenPoint - t;
  // Cramer's rule: with scale 2, no rotation and t = (100, 50), the point (120, 80) gives d = (20,
  // 30), det = 4 and the result (10, 15).
  localPoint = {(d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det};
  return true;
}

}  // namespace engine
