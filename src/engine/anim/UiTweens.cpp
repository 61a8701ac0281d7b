/*
 * Builds tweens of interface elements by turning one property into a getter and setter over a
 * vec4. Each creator hands that pair, the end value and the duration to ElementRecord, which takes
 * a record from the runtime's TweenManager, ties it to the element and returns it to be wrapped in
 * a Tween. Nothing moves and no start value is stored here: the manager drives the record later
 * through the two functions.
 */
#include "engine/anim/UiTweens.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/anim/TweenManager.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Getters and setters may hold the element by pointer: the manager reads its alive flag before each call.
detail::TweenRecord& ElementRecord(Component& element, std::function<glm::vec4()> getter,
                                   std::function<void(const glm::vec4&)> setter, const glm::vec4& to,
                                   float duration) {
  detail::TweenRecord& r = element.runtime().System<TweenManager>().NewRecord(detail::TweenKind::Value);
  r.target = &element;
  // The lambdas hold a bare pointer to the element, so a record without this flag could call into
  // a destroyed one.
  r.targetAlive = element.AliveFlag();
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  r.to = to;
  // Zero, negative, NaN and infinite durations all become 0: 0.25 stays 0.25, while -2 gives 0.
  r.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0;
  return r;
}

}  // namespace

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  // A single number travels in x; the other components are 0 in both the getter and the end value,
  // so they never change.
  return Tween(ElementRecord(
      group, [g] { return glm::vec4(g->alpha(), 0, 0, 0); }, [g](const glm::vec4& v) { g->SetAlpha(v.x); },
      glm::vec4(alpha, 0, 0, 0), duration));
}

Tween UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return Tween(ElementRecord(
      graphic, [g] { return glm::vec4(g->color().a, 0, 0, 0); },
      [g](const glm::vec4& v) {
        // The colour is read again at each write, so red, green and blue changed meanwhile by
        // other code survive.
        glm::vec4 c = g->color();
        c.a = v.x;
        g->SetColor(c);
      },
      glm::vec4(alpha, 0, 0, 0), duration));
}

// Tweens all four components, alpha included, so while a Fade runs on the same graphic the last of
// the two to write decides the alpha.
Tween UiTweens::Color(Graphic& graphic, const glm::vec4& color, float duration) {
  Graphic* g = &graphic;
  return Tween(ElementRecord(
      graphic, [g] { return g->color(); }, [g](const glm::vec4& v) { g->SetColor(v); }, color, duration));
}

Tween UiTweens::Fill(Image& image, float amount, float duration) {
  Image* i = &image;
  return Tween(ElementRecord(
      image, [i] { return glm::vec4(i->fillAmount(), 0, 0, 0); },
      [i](const glm::vec4& v) { i->SetFillAmount(v.x); }, glm::vec4(amount, 0, 0, 0), duration));
}

Tween UiTweens::AnchorPos(RectTransform& rect, const glm::vec2& position, float duration) {
  RectTransform* r = &rect;
  return Tween(ElementRecord(
      rect, [r] { return glm::vec4(r->anchoredPosition(), 0, 0); },
      [r](const glm::vec4& v) { r->SetAnchoredPosition(glm::vec2(v)); }, glm::vec4(position, 0, 0),
      duration));
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float x, float duration) {
  RectTransform* r = &rect;
  return Tween(ElementRecord(
      rect, [r] { return glm::vec4(r->anchoredPosition().x, 0, 0, 0); },
      [r](const glm::vec4& v) {
        // Reading y at write time lets an AnchorPosY tween run on the same rectangle alongside
        // this one.
        r->SetAnchoredPosition({v.x, r->anchoredPosition().y});
      },
      glm::vec4(x, 0, 0, 0), duration));
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float y, float duration) {
  RectTransform* r = &rect;
  return Tween(ElementRecord(
      rect, [r] { return glm::vec4(r->anchoredPosition().y, 0, 0, 0); },
      [r](const glm::vec4& v) {
        // The tweened y is carried in v.x, the first component, as in the getter.
        r->SetAnchoredPosition({r->anchoredPosition().x, v.x});
      },
      glm::vec4(y, 0, 0, 0), duration));
}

}  // namespace engine
