// The size of the screen the interface is laid out on, in pixels, and its safe area (the part not covered
// by notches and rounded corners). Screen coordinates have their origin at the lower-left corner, x to the
// right and y up. The platform layer sets the values when the window opens or resizes; tests set them too.
#pragma once

#include "engine/ui/Rect.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static glm::vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Negative sizes are taken as 0. Resets the safe area to the whole screen.
  static void SetSize(int width, int height);

  // In screen pixels; the whole screen unless the platform reports otherwise.
  static Rect safeArea();
  static void SetSafeArea(const Rect& area);

  // Back to the default portrait phone screen (1080 x 1920, no insets).
  static void Reset();
};

}  // namespace engine
