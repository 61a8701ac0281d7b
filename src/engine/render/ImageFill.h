// The part of an image's rectangle a filled image shows (progress bars, radial timers), as triangles in
// the rectangle's unit square: (0, 0) its lower-left corner, (1, 1) its upper-right. Simple and sliced
// images, and a full fill, give the whole square.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Image.h"

namespace engine {

class ImageFill {
 public:
  // Appends the corners of the shown triangles, three per triangle; nothing for an empty fill.
  static void Triangles(ImageType type, FillMethod method, int origin, bool clockwise, float amount,
                        std::vector<glm::vec2>& out);
  static void Triangles(const Image& image, std::vector<glm::vec2>& out) {
    Triangles(image.type, image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount(), out);
  }
};

}  // namespace engine
