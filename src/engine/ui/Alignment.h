// Where content sits inside a rectangle: text inside its label, children inside a layout group.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The alignment as fractions of the free space: x from the left, y from the bottom.
inline glm::vec2 AlignmentFraction(Alignment a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
