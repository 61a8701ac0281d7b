/*
 * Streams data into GL buffers and sets the fog uniforms and blend state that drawing needs.
 */
#include "engine/render/GlHelpers.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine::gl {

void Upload(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    // With capacity 100, 120 bytes grow the buffer to 150, while 400 bytes grow it to exactly 400.
    capacity = std::max(bytes, capacity + capacity / 2);
    // Reallocating drops the old contents, so the upload must supply everything from offset 0.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void SetFog(GLint cameraPosition, GLint fogColor, GLint fog, const Camera& camera) {
  glUniform3fv(cameraPosition, 1, glm::value_ptr(camera.transform().position()));
  glUniform3fv(fogColor, 1, glm::value_ptr(glm::vec3(camera.backgroundColor)));
  glUniform2f(fog, camera.fogStart, camera.fogEnd);
}

void UseAlphaBlending() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine::gl
