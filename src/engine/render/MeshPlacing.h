// Small helpers for placing the parts of a procedural mesh: a translation, then turns and scales of it,
// and a colour darkened or lightened by a factor (its alpha kept).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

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

}  // namespace engine::placing
