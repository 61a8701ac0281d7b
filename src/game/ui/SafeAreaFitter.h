// Fits its rectangle to the screen's safe area when created (the part of the screen clear of notches and
// rounded corners). The area is grown upward by three quarters of its bottom inset, so that a bar along
// the bottom edge of a phone is only partly given up.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace pellora {

class SafeAreaFitter : public engine::Component {
 public:
  void Awake() override;

  // The anchors (min, max) for a safe area on a screen of `screen` pixels.
  static void FitAnchors(const engine::Rect& safeArea, glm::vec2 screen, glm::vec2& anchorMin, glm::vec2& anchorMax);
};

}  // namespace pellora
