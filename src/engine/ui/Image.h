// A sprite drawn in its rectangle, tinted by the graphic's colour. A filled image shows only a part of
// itself (horizontal, vertical or radial), which is how the game draws progress bars and timers.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // Name of the sprite in the game's sprite atlas; empty draws a plain rectangle of the colour.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts: 0 = left / bottom / (radial) bottom, 1 = right / top / (radial) right,
  // 2 = (radial) top, 3 = (radial) left.
  int fillOrigin = 0;
  // Radial fills only.
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; a NaN reads as 0.
  void SetFillAmount(float amount) { fillAmount_ = amount >= 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f; }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
