/*
 * Checks the plant meshes as the library delivers them: triangles facing outward, a foot at y = 0,
 * a height within the plant's own range, and some part that a renderer's colour can tint.
 */
#include "engine/render/NatureMeshes.h"

#include <gtest/gtest.h>

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshNames.h"

namespace engine {

// Each plant is in the library, faces outward as it winds, stands on the ground at about its stated
// height, and keeps its leaves tintable.
TEST(NatureMeshes, EveryPlantIsInTheLibraryFacesOutStandsOnTheGroundAndTints) {
  struct Case {
    const char* name;
    float minHeight;
    float maxHeight;
  };
  const Case cases[] = {
      {MeshNames::kPalm, 2.0f, 3.2f},      {MeshNames::kFern, 0.2f, 0.8f},      {MeshNames::kBamboo, 1.8f, 3.0f},
      {MeshNames::kTreeJungle, 2.2f, 3.2f}, {MeshNames::kReeds, 0.6f, 1.3f},    {MeshNames::kToadstool, 0.4f, 0.9f},
      {MeshNames::kLilyPad, 0.05f, 0.2f},
  };
  MeshLibrary library;
  for (const Case& c : cases) {
    const MeshId id = library.Find(c.name);
    // Fatal, so an id that was not found never reaches the lookup below; the remaining plants are
    // then not checked.
    ASSERT_NE(id, kNoMesh) << c.name;
    const Mesh& mesh = library.Get(id);
    ASSERT_GT(mesh.triangleCount(), 10u) << c.name;
    bool tinted = false;
    // Every three vertices form one triangle, without an index list.
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
      const Vertex& a = mesh.vertices[i];
      const glm::vec3 winding = glm::normalize(
          glm::cross(mesh.vertices[i + 1].position - a.position, mesh.vertices[i + 2].position - a.position));
      // A cosine of 0.999 allows about 2.6 degrees between the stored normal and the winding's.
      ASSERT_GT(glm::dot(winding, a.normal), 0.999f) << c.name << " triangle " << i / 3;
      // Looks at the first corner of each triangle; a colour alpha above 0.5 counts as tintable,
      // and one such triangle is enough.
      tinted = tinted || a.color.a > 0.5f;
    }
    EXPECT_NEAR(mesh.boundsMin.y, 0.0f, 0.05f) << c.name;
    EXPECT_GE(mesh.boundsMax.y, c.minHeight) << c.name;
    EXPECT_LE(mesh.boundsMax.y, c.maxHeight) << c.name;
    EXPECT_TRUE(tinted) << c.name << " has nothing a renderer's colour can shade";
  }
}

}  // namespace engine
