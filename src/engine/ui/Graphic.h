// Base of the visible interface elements (Image, Text): a colour (RGBA floats, 0..1) and whether the
// element catches pointers. The renderer draws `drawColor()`, which includes the canvas groups' alpha.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  // A target catches pointers even when fully transparent (a full-screen invisible touch area).
  bool raycastTarget = true;

  const glm::vec4& color() const { return color_; }
  void SetColor(glm::vec4 color) { color_ = color; }

  // The colour with the alpha of the canvas groups above multiplied in.
  glm::vec4 drawColor() const;

  // Every graphic has a rectangle; one is added on Awake when its object has none.
  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  void Awake() override;

 private:
  glm::vec4 color_{1, 1, 1, 1};
};

}  // namespace engine
