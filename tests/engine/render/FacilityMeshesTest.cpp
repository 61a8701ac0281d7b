#include "engine/render/FacilityMeshes.h"

#include <gtest/gtest.h>

#include <string>

#include "MeshChecks.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshNames.h"

namespace engine {

// Each facility shape is in the library, faces outward as it winds, and stands on the ground.
TEST(FacilityMeshes, EveryShapeIsInTheLibraryFacesOutAndStandsOnTheGround) {
  MeshLibrary library;
  for (const char* name : {MeshNames::kSawmill, MeshNames::kWorkshop, MeshNames::kMarket, MeshNames::kLootBag,
                           MeshNames::kMagicLootBag, MeshNames::kCrate, MeshNames::kPlinth}) {
    ASSERT_NO_FATAL_FAILURE(ExpectShapeFacesOutOnTheGround(library, name));
    EXPECT_GT(library.Get(library.Find(name)).boundsMax.y, 0.2f) << name;
  }
  // The buildings read as buildings next to a 1.1 m character.
  EXPECT_GT(library.Get(library.Find(MeshNames::kSawmill)).boundsMax.y, 2.5f);
  EXPECT_GT(library.Get(library.Find(MeshNames::kWorkshop)).boundsMax.y, 2.5f);
}

}  // namespace engine
