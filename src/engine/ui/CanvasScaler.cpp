#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
  float factor = 1.0f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) {
    factor = scaleFactor;
  } else if (screenSize.x > 0 && screenSize.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0) {
    // Blending the logarithms keeps the result symmetric: a screen twice as wide and half as high as the
    // reference gives 1 at a match of 0.5.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    factor = std::exp2(logWidth + (logHeight - logWidth) * match);
  }
  return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

}  // namespace engine
