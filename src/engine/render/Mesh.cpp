/*
 * Measures a mesh's vertices: its box, and a sphere about the box's centre.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

// Reads the stored bounds, so call RecomputeBounds first after changing vertices; the root is
// taken once, after the loop.
float Mesh::boundingRadius() const {
  glm::vec3 c = boundsCenter();
  float r2 = 0;
  for (const Vertex& v : vertices) {
    glm::vec3 d = v.position - c;
    r2 = std::max(r2, glm::dot(d, d));
  }
  return std::sqrt(r2);
}

void Mesh::RecomputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

}  // namespace engine
