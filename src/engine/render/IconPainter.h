// Paints small pictures from shapes, for icons made by the program instead of loaded from files: shapes
// are laid one over the other in the order given, each antialiased from its signed distance, and an
// optional dark outline runs around all of them, so that the picture reads on any background. Coordinates
// are fractions of the picture (0..1, x to the right, y down, as the picture's rows run). Pure CPU.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/PixelImage.h"

namespace engine {

class IconPainter {
 public:
  // Each adds a shape in `color` (RGBA 0..1).
  IconPainter& Circle(glm::vec2 centre, float radius, glm::vec4 color);
  IconPainter& Ellipse(glm::vec2 centre, glm::vec2 radii, glm::vec4 color);
  // A box of `halfSize` turned by `degrees` (clockwise on the picture) with corners rounded by `radius`.
  IconPainter& Box(glm::vec2 centre, glm::vec2 halfSize, float degrees, float radius, glm::vec4 color);
  // A segment from a to b, `radius` thick on each side, with round ends.
  IconPainter& Capsule(glm::vec2 a, glm::vec2 b, float radius, glm::vec4 color);
  // A convex polygon, corners in either winding; fewer than three corners draw nothing.
  IconPainter& Polygon(std::vector<glm::vec2> corners, glm::vec4 color);
  // A ring between radius - width / 2 and radius + width / 2.
  IconPainter& Ring(glm::vec2 centre, float radius, float width, glm::vec4 color);

  // Outline width as a fraction of the picture, drawn around the union of the shapes (0: none). Shapes
  // marked as details (added after DetailsFollow) lie inside others and get no outline of their own.
  IconPainter& Outline(float width, glm::vec4 color);
  IconPainter& DetailsFollow();

  // The picture, `size` pixels square; a size below 1 gives an empty picture.
  PixelImage Paint(int size) const;

 private:
  enum class Kind { Circle, Ellipse, Box, Capsule, Polygon, Ring };
  struct Shape {
    Kind kind;
    glm::vec2 a{0}, b{0};
    float radius = 0, width = 0, angle = 0;
    std::vector<glm::vec2> corners;
    glm::vec4 color{1};
    bool detail = false;
  };
  static float Distance(const Shape& s, glm::vec2 p);
  IconPainter& Add(Shape s);

  std::vector<Shape> shapes_;
  float outlineWidth_ = 0;
  glm::vec4 outlineColor_{0, 0, 0, 1};
  bool details_ = false;
};

}  // namespace engine
