#include "engine/render/FacilityMeshes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshNames.h"

namespace engine {

// Each facility shape is in the library, faces outward as it winds, and stands on the ground.
TEST(FacilityMeshes, EveryShapeIsInTheLibraryFacesOutAndStandsOnTheGround) {
  MeshLibrary library;
  for (const char* name : {MeshNames::kSawmill, MeshNames::kWorkshop, MeshNames::kMarket, MeshNames::kLootBag,
                           MeshNames::kMagicLootBag, MeshNames::kCrate, MeshNames::kPlinth}) {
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
    EXPECT_GT(mesh.boundsMax.y, 0.2f) << name;
  }
  // The buildings read as buildings next to a 1.1 m character.
  EXPECT_GT(library.Get(library.Find(MeshNames::kSawmill)).boundsMax.y, 2.5f);
  EXPECT_GT(library.Get(library.Find(MeshNames::kWorkshop)).boundsMax.y, 2.5f);
}

}  // namespace engine
