// Tweens of interface elements: a canvas group's or a graphic's alpha, a graphic's colour, an image's fill
// amount, a rectangle's anchored position. The element is the tween's target (KillTarget) and its life:
// the tween dies quietly with it.
#pragma once

#include <glm/glm.hpp>

#include "engine/anim/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
 public:
  static Tween Fade(CanvasGroup& group, float alpha, float duration);
  // The colour's alpha only.
  static Tween Fade(Graphic& graphic, float alpha, float duration);
  static Tween Color(Graphic& graphic, const glm::vec4& color, float duration);
  static Tween Fill(Image& image, float amount, float duration);
  static Tween AnchorPos(RectTransform& rect, const glm::vec2& position, float duration);
  // One coordinate; the other keeps whatever value it has meanwhile.
  static Tween AnchorPosX(RectTransform& rect, float x, float duration);
  static Tween AnchorPosY(RectTransform& rect, float y, float duration);
};

}  // namespace engine
