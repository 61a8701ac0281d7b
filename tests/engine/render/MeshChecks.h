// Checks the shape tests share: a mesh of the library faces out as it winds and stands on the ground.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/render/MeshLibrary.h"

namespace engine {

// The mesh called `name` is in `library`, has some substance, every triangle's stored normal agrees with
// its winding (cross(b - a, c - a), the winding the renderer culls by), and its foot is at y = 0. A
// missing mesh or a triangle facing in is a fatal failure: callers wrap the call in
// ASSERT_NO_FATAL_FAILURE.
inline void ExpectShapeFacesOutOnTheGround(const MeshLibrary& library, const std::string& name) {
  const MeshId id = library.Find(name);
  ASSERT_NE(id, kNoMesh) << name;
  const Mesh& mesh = library.Get(id);
  ASSERT_GT(mesh.triangleCount(), 10u) << name;
  for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
    const Vertex& a = mesh.vertices[i];
    const glm::vec3 winding = glm::normalize(
        glm::cross(mesh.vertices[i + 1].position - a.position, mesh.vertices[i + 2].position - a.position));
    ASSERT_GT(glm::dot(winding, a.normal), 0.999f) << name << " triangle " << i / 3;
  }
  EXPECT_NEAR(mesh.boundsMin.y, 0.0f, 0.05f) << name;
}

}  // namespace engine
