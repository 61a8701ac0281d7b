// The 2D layout of an interface element: anchors in the parent's rectangle, a pivot, an anchored position
// and a size delta. Added beside the object's Transform, whose rotation and scale apply about the pivot
// (its local position is not used: the rectangle places itself). Rectangles are computed on demand from
// the parent's RectTransform, so a parent's change is seen at once by every descendant.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  // Fractions of the parent's rectangle; equal anchors pin a point, different ones stretch.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle, as a fraction of its size, that is placed at the anchored position and
  // about which it rotates and scales.
  glm::vec2 pivot{0.5f, 0.5f};

  // Offset of the pivot from the point the anchors give it (the anchors' centre weighted by the pivot).
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
  // Size beyond the span of the anchors: the whole size when the anchors meet.
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 size) { sizeDelta_ = size; }

  // Edges as offsets from the anchors: lower-left corner from anchorMin, upper-right from anchorMax.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetOffsetMin(glm::vec2 offset);
  void SetOffsetMax(glm::vec2 offset);
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // This rectangle in its own local space: the pivot is the origin.
  Rect rect() const;
  // The parent's rectangle in the parent's local space; the root of a screen-space canvas fills the screen.
  Rect parentRect() const;
  // Where the pivot sits in the parent's local space.
  glm::vec2 localPivotPosition() const;

  RectTransform* parentRectTransform() const;
  // The canvas this element is drawn on (the outermost canvas above it, itself included), or none.
  Canvas* rootCanvas() const;

  // Maps this rectangle's local space to the local space of its root canvas's rectangle.
  glm::mat4 localToCanvasMatrix() const;
  // Maps this rectangle's local space to the world: for a screen-space canvas the world is the screen
  // (pixels, origin at the lower left, y up, z = 0); for a world-space canvas it is the 3D scene.
  glm::mat4 localToWorldMatrix() const;

  // Corners in world space (see localToWorldMatrix), in the order lower-left, upper-left, upper-right,
  // lower-right.
  void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;
  std::array<glm::vec3, 4> worldCorners() const;
  // The screen rectangle that bounds this element on a screen-space canvas; empty for other canvases.
  Rect screenRect() const;
  // The pivot on the screen (screen-space canvases).
  glm::vec2 screenPosition() const;

  // Converts a screen point (pixels, lower-left origin) into this rectangle's local space. Fails for
  // elements that are not on a screen-space canvas, and for a degenerate (zero-scale) element.
  bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) const;

 private:
  glm::vec2 anchoredPosition_{0, 0};
  glm::vec2 sizeDelta_{100, 100};
  // The parent's rectangle as last found: rectangles are worked out up the chain many times a frame,
  // and a weak handle checked against the current parent object keeps the search for when the parent
  // changed or its rectangle went.
  mutable Ref<RectTransform> parentRect_;
};

}  // namespace engine
