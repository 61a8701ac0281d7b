/*
 * Resolves what a graphic inherits from its hierarchy: group alpha and the canvas it belongs to.
 * Both are looked up on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec4 Graphic::drawColor() const {
  glm::vec4 c = color_;
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  // The search includes the graphic's own object and keeps the topmost canvas; null means there is
  // none.
  Canvas* outermost = nullptr;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parentObject()) {
    if (Canvas* c = o->GetComponent<Canvas>()) outermost = c;
  }
  return outermost;
}

void Graphic::Awake() {
  if (GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

}  // namespace engine
