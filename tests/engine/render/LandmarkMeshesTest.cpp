#include "engine/render/LandmarkMeshes.h"

#include <gtest/gtest.h>

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshNames.h"

namespace engine {

// Each landmark is in the library, faces outward as it winds, and stands on the ground; the bridge spans
// the seam between two tiles along its length.
TEST(LandmarkMeshes, EveryShapeIsInTheLibraryFacesOutAndStandsOnTheGround) {
  MeshLibrary library;
  for (const char* name : {MeshNames::kBridge, MeshNames::kBeacon}) {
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
  const Mesh& bridge = library.Get(library.Find(MeshNames::kBridge));
  EXPECT_NEAR(bridge.boundsMax.z - bridge.boundsMin.z, 7.0f, 0.1f);
  EXPECT_GT(library.Get(library.Find(MeshNames::kBeacon)).boundsMax.y, 4.0f);
}

}  // namespace engine
