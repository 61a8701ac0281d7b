// Small GL helpers the renderer's passes share: attribute offsets, growing stream buffers and the fog
// uniforms every world shader takes. Needs a current context.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace engine {

class Camera;

namespace gl {

inline const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// Uploads `bytes` into `buffer`, growing it (by half again at least) when they do not fit.
void Upload(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

// The camera's position and its fog (toward its background colour).
void SetFog(GLint cameraPosition, GLint fogColor, GLint fog, const Camera& camera);

// Blending by alpha, for everything drawn over the opaque world.
void UseAlphaBlending();

}  // namespace gl
}  // namespace engine
