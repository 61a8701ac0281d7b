// Picks a screen-space canvas's scale factor from the screen size, so that a layout authored for one
// reference resolution fits phones of other sizes. Matching blends, in log space, between fitting the
// width (0) and fitting the height (1).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize.
  float scaleFactor = 1.0f;
  // ScaleWithScreenSize.
  glm::vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.0f;

  // Always positive: degenerate screens or settings give 1.
  float ComputeScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace engine
