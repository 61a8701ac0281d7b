// Assembles flat-shaded meshes from triangles, quads and a few primitives (boxes, prisms, cones, low-poly
// spheres), each built about the origin and placed with a matrix. Faces wind counter-clockwise seen from
// outside: the normal is cross(b - a, c - a), pointing out.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// 0xRRGGBB as a vertex colour; `tint` is the tint mask (see Vertex).
glm::vec4 VertexColor(std::uint32_t rgb, float tint = 0.0f);

// A well-mixed hash of `value` in [0, 1], for shape variations that must not change between runs.
float HashToUnit(std::uint32_t value);

struct PrismOptions {
  int sides = 6;
  float bottomRadius = 1.0f;
  float topRadius = 1.0f;  // 0 makes a cone
  float height = 1.0f;     // from y = 0 up
  // Angle of the first corner, in degrees from +z toward +x (0: a corner points along +z).
  float startAngle = 0.0f;
  glm::vec4 topColor{1};
  glm::vec4 sideColor{1};
  glm::vec4 bottomColor{1};
  bool top = true;
  bool bottom = true;
};

class MeshBuilder {
 public:
  // Degenerate triangles (zero area) are dropped.
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
  // a, b, c, d in order around the quad.
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec4& color);

  // Centred on the origin.
  void AddBox(const glm::vec3& size, const glm::vec4& color, const glm::mat4& place = glm::mat4(1));
  void AddPrism(const PrismOptions& options, const glm::mat4& place = glm::mat4(1));
  // An icosahedron, subdivided `subdivisions` times, each corner pushed in or out by up to `jitter` (a
  // fraction of the radius) from `seed`; the same seed gives the same shape.
  void AddSphere(float radius, const glm::vec4& color, int subdivisions = 0, float jitter = 0.0f,
                 std::uint32_t seed = 1, const glm::mat4& place = glm::mat4(1));
  void Append(const Mesh& mesh, const glm::mat4& place = glm::mat4(1));

  // A cheap ambient occlusion baked into the colours: vertices below `height` darken toward the
  // ground (y = `groundY`), down to (1 - strength) of their colour.
  void DarkenBase(float groundY, float height, float strength);

  std::size_t vertexCount() const { return mesh_.vertices.size(); }
  Mesh Build() const;

 private:
  Mesh mesh_;
};

}  // namespace engine
