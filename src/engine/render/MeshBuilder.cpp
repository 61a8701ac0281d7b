/*
 * Builds a growing list of coloured triangles, three vertices each. Boxes, prisms and spheres are
 * first assembled about the origin in a builder of their own, and Append then moves the result
 * into this one. Their faces all come from AddTriangle, which derives the normal from the corner
 * order, so that order decides which way a face looks. DarkenBase changes only the vertices
 * already present, so call it after adding the parts it should shade. Build returns a copy with
 * fresh bounds, and the builder can go on being used.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <utility>
#include <vector>

namespace engine {

// Each byte is divided by 255: 0xB98552 gives 185, 133 and 82, about (0.73, 0.52, 0.32). Bits
// above the lowest 24 are ignored.
glm::vec4 VertexColor(std::uint32_t rgb, float tint) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, tint};
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec4& color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float length = glm::length(n);
  // The cross product's length is twice the triangle's area. Written as a negated test so that a
  // NaN length is dropped too, before the division below.
  if (!(length > 1e-10f)) return;
  n /= length;
  mesh_.vertices.push_back({a, n, color});
  mesh_.vertices.push_back({b, n, color});
  mesh_.vertices.push_back({c, n, color});
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec4& color) {
  AddTriangle(a, b, c, color);
  // Both halves share the diagonal a-c. If two neighbouring corners coincide, one half has no area
  // and is dropped, leaving a single triangle.
  AddTriangle(a, c, d, color);
}

void MeshBuilder::AddBox(const glm::vec3& size, const glm::vec4& color, const glm::mat4& place) {
  MeshBuilder box;
  glm::vec3 h = size * 0.5f;
  // Corners: bit 0 = +x, bit 1 = +y, bit 2 = +z.
  auto p = [&](int i) { return glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z); };
  box.AddQuad(p(1), p(3), p(7), p(5), color);  // +x
  box.AddQuad(p(0), p(4), p(6), p(2), color);  // -x
  box.AddQuad(p(2), p(6), p(7), p(3), color);  // +y
  box.AddQuad(p(0), p(1), p(5), p(4), color);  // -y
  box.AddQuad(p(4), p(5), p(7), p(6), color);  // +z
  box.AddQuad(p(0), p(2), p(3), p(1), color);  // -z
  Append(box.mesh_, place);
}

void MeshBuilder::AddPrism(const PrismOptions& o, const glm::mat4& place) {
  MeshBuilder prism;
  // Fewer than three sides cannot enclose anything, so three is the minimum.
  const int sides = o.sides < 3 ? 3 : o.sides;
  // Sine goes to x and cosine to z, so angle 0 lies on +z. With six sides, radius 1 and no start
  // angle, corner 1 is at 60 degrees: about (0.87, y, 0.5).
  auto corner = [&](int i, float radius, float y) {
    float angle = glm::radians(o.startAngle) + static_cast<float>(i) * glm::two_pi<float>() / sides;
    return glm::vec3(radius * std::sin(angle), y, radius * std::cos(angle));
  };
  const glm::vec3 topCentre(0, o.height, 0);
  const glm::vec3 bottomCentre(0);
  for (int i = 0; i < sides; ++i) {
    glm::vec3 b0 = corner(i, o.bottomRadius, 0), b1 = corner(i + 1, o.bottomRadius, 0);
    glm::vec3 t0 = corner(i, o.topRadius, o.height), t1 = corner(i + 1, o.topRadius, o.height);
    if (o.top && o.topRadius > 0) prism.AddTriangle(topCentre, t0, t1, o.topColor);
    // The rim corners run the other way round from the top's, which makes this face look down.
    if (o.bottom && o.bottomRadius > 0) prism.AddTriangle(bottomCentre, b1, b0, o.bottomColor);
    // For a cone t0 and t1 coincide, so AddQuad leaves one triangle per side.
    prism.AddQuad(b0, b1, t1, t0, o.sideColor);
  }
  Append(prism.mesh_, place);
}

// Keeps the low 24 bits, which a float holds exactly, and divides by their largest value, so both
// 0 and 1 can occur. An input of 0 gives 0.
float HashToUnit(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Works on a unit sphere until the shape is final, then scales and jitters the shared corners and
// emits the faces. Each subdivision turns a face into four: 20, 80, 320 and so on.
void MeshBuilder::AddSphere(float radius, const glm::vec4& color, int subdivisions, float jitter,
                            std::uint32_t seed, const glm::mat4& place) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : points) p = glm::normalize(p);
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int s = 0; s < subdivisions; ++s) {
    // Neighbouring faces share an edge but may name its ends in opposite order. Looking the
    // midpoint up by the sorted pair gives both the same point, so jitter cannot open a crack
    // between them.
    std::map<std::pair<int, int>, int> midpoints;
    auto mid = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = midpoints.find(key);
      if (it != midpoints.end()) return it->second;
      points.push_back(
          glm::normalize(points[static_cast<std::size_t>(a)] + points[static_cast<std::size_t>(b)]));
      int index = static_cast<int>(points.size()) - 1;
      midpoints.emplace(key, index);
      return index;
    };
    std::vector<std::array<int, 3>> next;
    for (const auto& f : faces) {
      int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    faces = std::move(next);
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Maps the hash from [0, 1] to a scale in [1 - jitter, 1 + jitter]: a jitter of 0.2 and a hash
    // of 0.75 give 1.1. The multiplication spreads neighbouring seeds 7919 inputs apart, and its
    // unsigned overflow simply wraps.
    float scale = 1.0f + jitter * (2.0f * HashToUnit(seed * 7919U + static_cast<std::uint32_t>(i)) - 1.0f);
    points[i] *= radius * scale;
  }
  MeshBuilder sphere;
  for (const auto& f : faces) {
    const glm::vec3& a = points[static_cast<std::size_t>(f[0])];
    const glm::vec3& b = points[static_cast<std::size_t>(f[1])];
    const glm::vec3& c = points[static_cast<std::size_t>(f[2])];
    // Wind each face so that it looks away from the centre, whatever the table's order.
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) >= 0) {
      sphere.AddTriangle(a, b, c, color);
    } else {
      sphere.AddTriangle(a, c, b, color);
    }
  }
  Append(sphere.mesh_, place);
}

// `place` must be invertible. Normals use the inverse transpose, since an uneven scale would
// otherwise tilt them off their faces.
void MeshBuilder::Append(const Mesh& mesh, const glm::mat4& place) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(place)));
  // A mirroring placement turns faces inside out; swap two corners to keep them facing out.
  const bool mirrored = glm::determinant(glm::mat3(place)) < 0;
  for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    Vertex tri[3];
    for (int k = 0; k < 3; ++k) {
      const Vertex& v = mesh.vertices[i + static_cast<std::size_t>(k)];
      tri[k] = {glm::vec3(place * glm::vec4(v.position, 1)), glm::normalize(normalMatrix * v.normal),
                v.color};
    }
    if (mirrored) std::swap(tri[1], tri[2]);
    for (const Vertex& v : tri) mesh_.vertices.push_back(v);
  }
}

// The darkening fades with the square of the distance below the top of the band. With groundY 0,
// height 2 and strength 0.4, colours are multiplied by 0.6 at y = 0, by 0.9 at y = 1 and by 1 from
// y = 2 up. Vertices under the ground count as on it, and a second call darkens further.
void MeshBuilder::DarkenBase(float groundY, float height, float strength) {
  if (!(height > 0)) return;
  for (Vertex& v : mesh_.vertices) {
    float t = glm::clamp((v.position.y - groundY) / height, 0.0f, 1.0f);
    float factor = 1.0f - strength * (1.0f - t) * (1.0f - t);
    // Alpha is the tint mask, so it stays as it was.
    v.color = glm::vec4(glm::vec3(v.color) * factor, v.color.a);
  }
}

Mesh MeshBuilder::Build() const {
  Mesh mesh = mesh_;
  mesh.RecomputeBounds();
  return mesh;
}

}  // namespace engine
