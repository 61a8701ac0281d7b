/*
 * Builds the triangles that cover the filled part of a unit square, either as one rectangle or as
 * a fan around the centre. Results are appended, so the caller clears the list when it wants a
 * fresh shape.
 */
#include "engine/render/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

void AddRect(glm::vec2 lo, glm::vec2 hi, std::vector<glm::vec2>& out) {
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  out.insert(out.end(), {lo, {lo.x, hi.y}, hi, lo, hi, {hi.x, lo.y}});
}

// Where the ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the unit square.
glm::vec2 OnSquare(float angle) {
  glm::vec2 d(std::cos(angle), std::sin(angle));
  // Stretches the direction until its larger component is 0.5; at 45 degrees both reach 0.5, which
  // lands on the corner (1, 1).
  float scale = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return glm::vec2(0.5f) + d * scale;
}

}  // namespace

void ImageFill::Triangles(ImageType type, FillMethod method, int origin, bool clockwise, float amount,
                          std::vector<glm::vec2>& out) {
  if (type != ImageType::Filled || amount >= 1.0f) {
    AddRect({0, 0}, {1, 1}, out);
    return;
  }
  // Written as a negation so that NaN also yields nothing.
  if (!(amount > 0)) return;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1) {
        AddRect({1 - amount, 0}, {1, 1}, out);
      } else {
        AddRect({0, 0}, {amount, 1}, out);
      }
      return;
    case FillMethod::Vertical:
      if (origin == 1) {
        AddRect({0, 1 - amount}, {1, 1}, out);
      } else {
        AddRect({0, 0}, {1, amount}, out);
      }
      return;
    case FillMethod::Radial360: {
      // Origins: 0 bottom, 1 right, 2 top, 3 left.
      static constexpr float kStart[4] = {-90, 0, 90, 180};
      const float start = glm::radians(kStart[std::clamp(origin, 0, 3)]);
      const float sweep = glm::two_pi<float>() * amount * (clockwise ? -1.0f : 1.0f);
      // Cut the sweep at every corner so that each triangle's outer edge lies on one side of the square.
      std::vector<float> angles = {start};
      const float step = glm::half_pi<float>();
      // The range covers every corner a full turn can meet from any start, in either direction.
      for (int k = -8; k <= 8; ++k) {
        float corner = glm::quarter_pi<float>() + static_cast<float>(k) * step;
        // Position along the sweep as a fraction; dividing by the signed sweep handles both
        // directions. From the bottom, a clockwise quarter runs from -90 to -180 degrees and meets
        // the corner at -135 with t = 0.5, giving two triangles.
        float t = (corner - start) / sweep;
        if (t > 0 && t < 1) angles.push_back(corner);
      }
      angles.push_back(start + sweep);
      // Sorted in sweep order, so the triangles' winding follows the fill direction.
      std::sort(angles.begin(), angles.end(), [&](float a, float b) { return clockwise ? a > b : a < b; });
      const glm::vec2 centre(0.5f);
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        glm::vec2 a = OnSquare(angles[i]);
        glm::vec2 b = OnSquare(angles[i + 1]);
        out.insert(out.end(), {centre, a, b});
      }
      return;
    }
  }
}

}  // namespace engine
