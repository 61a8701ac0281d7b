// A flat-shaded triangle mesh on the CPU: every triangle has its own three vertices, so each face keeps
// its own normal (the low-poly look) and no index buffer is needed. The renderer uploads meshes once and
// draws them instanced; tests inspect them directly.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// The vertex colour's alpha is a tint mask, not an opacity: 1 multiplies the colour by the instance's
// colour (a tile's top takes its biome colour), 0 keeps it as built (a tree's brown trunk).
struct Vertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  glm::vec4 color{1};
};

struct Mesh {
  std::vector<Vertex> vertices;  // three per triangle
  glm::vec3 boundsMin{0};
  glm::vec3 boundsMax{0};

  std::size_t triangleCount() const { return vertices.size() / 3; }
  glm::vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  // Radius of the sphere about boundsCenter() that holds every vertex.
  float boundingRadius() const;
  void RecomputeBounds();
};

}  // namespace engine
