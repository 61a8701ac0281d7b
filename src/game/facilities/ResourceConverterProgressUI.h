// The gauge over a producer: the output currency's icon, how much output is still to come, and how far
// the batch in progress has got. Hidden while nothing is pending. Its animator's "IsProgressVisible"
// drives the look; a canvas group, when authored, shows and hides it without one.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace pellora {

class CurrencyConversion;

class ResourceConverterProgressUI : public engine::Component {
 public:
  static constexpr int IsProgressVisibleParameterId = engine::Animator::StringToHash("IsProgressVisible");

  // Authored.
  engine::Text* resourceSprite = nullptr;
  engine::Text* countdownLabel = nullptr;
  engine::Image* filledImage = nullptr;
  engine::Animator* animator = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;

  void Configure(const CurrencyConversion& conversion);
  // Visible while `countdown` > 0, with the countdown and the fill `progress` (0..1).
  void Progress(int countdown, float progress);

  bool IsVisible() const { return visible; }

 private:
  void SetVisible(bool isVisible);

  bool visible = false;
};

}  // namespace pellora
