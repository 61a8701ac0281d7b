#include "engine/render/LandmarkMeshes.h"

#include <gtest/gtest.h>

#include "MeshChecks.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshNames.h"

namespace engine {

// Each landmark is in the library, faces outward as it winds, and stands on the ground; the bridge spans
// the seam between two tiles along its length.
TEST(LandmarkMeshes, EveryShapeIsInTheLibraryFacesOutAndStandsOnTheGround) {
  MeshLibrary library;
  for (const char* name : {MeshNames::kBridge, MeshNames::kBeacon}) {
    ASSERT_NO_FATAL_FAILURE(ExpectShapeFacesOutOnTheGround(library, name));
  }
  const Mesh& bridge = library.Get(library.Find(MeshNames::kBridge));
  EXPECT_NEAR(bridge.boundsMax.z - bridge.boundsMin.z, 7.0f, 0.1f);
  EXPECT_GT(library.Get(library.Find(MeshNames::kBeacon)).boundsMax.y, 4.0f);
}

}  // namespace engine
