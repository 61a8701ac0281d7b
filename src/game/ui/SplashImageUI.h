// The picture of the transition screen and the two alphas (0..255) it fades to: fully covering, then
// the end of the transition.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace pellora {

class SplashImageUI : public engine::Component {
 public:
  // Authored.
  engine::RectTransform* Rect = nullptr;
  engine::Image* SplashImage = nullptr;
  int FullSplashAlpha = 255;
  int EndSplashAlpha = 0;

  void Awake() override;
};

}  // namespace pellora
