// Turns polylines into flat strips of triangles that face the camera: how lines and trails are drawn.
// Pure CPU; the renderer streams the vertices of every ribbon of a frame in one draw call.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct RibbonPoint {
  glm::vec3 position;
  float width;
  glm::vec4 color;
};

struct RibbonVertex {
  glm::vec3 position;
  glm::vec4 color;
};

class RibbonBuilder {
 public:
  // Appends two triangles per segment. Points closer than a millimetre to the previous one are skipped;
  // fewer than two points draw nothing. `loop` closes the strip back to the first point.
  static void AddStrip(std::vector<RibbonVertex>& out, const std::vector<RibbonPoint>& points,
                       const glm::vec3& cameraPosition, bool loop = false);
};

}  // namespace engine
