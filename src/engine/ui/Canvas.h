// The root of a tree of interface elements. A screen-space canvas covers the screen, scaled by its
// scale factor (from a CanvasScaler beside it when there is one); a world-space canvas is a rectangle of
// its own size placed in the 3D world by its Transform (labels over tiles). Canvases with a higher
// sorting order are drawn, and take pointers, above the others.
#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class RectTransform;

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  // Screen pixels per canvas unit. Screen-space only: world-space canvases read 1.
  float scaleFactor() const;
  // Used when no enabled CanvasScaler sits beside the canvas. Ignored unless positive and finite.
  void SetScaleFactor(float scaleFactor);

  // A canvas under another canvas is laid out and sorted as part of that one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  RectTransform* rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
