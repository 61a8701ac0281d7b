// Small helpers for placing the parts of a procedural mesh: a translation, then turns and scales of it,
// a colour darkened or lightened by a factor (its alpha kept), and the options of a plain prism.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine::placing {

inline glm::mat4 At(float x, float y, float z) {
  return glm::translate(glm::mat4(1), {x, y, z});
}
inline glm::mat4 Turn(const glm::mat4& m, float degrees, const glm::vec3& axis) {
  return glm::rotate(m, glm::radians(degrees), axis);
}
inline glm::mat4 Scaled(const glm::mat4& m, const glm::vec3& s) {
  return glm::scale(m, s);
}
inline glm::vec4 Shade(const glm::vec4& c, float factor) {
  return {glm::vec3(c) * factor, c.a};
}
// A prism of `sides` corners narrowing from `bottomRadius` to `topRadius` (0: a cone) over `height`, with
// its sides, top and bottom in those colours (the bottom white, as the builder's default, unless given).
inline PrismOptions Prism(int sides, float bottomRadius, float topRadius, float height, const glm::vec4& side,
                          const glm::vec4& top, const glm::vec4& bottom = glm::vec4(1)) {
  PrismOptions options;
  options.sides = sides;
  options.bottomRadius = bottomRadius;
  options.topRadius = topRadius;
  options.height = height;
  options.sideColor = side;
  options.topColor = top;
  options.bottomColor = bottom;
  return options;
}

}  // namespace engine::placing
