/*
 * Checks generated meshes by their geometry instead of by stored copies: vertex counts, bounds,
 * normals, winding and colours. Meshes come either straight from a generator or by name through a
 * MeshLibrary, and both kinds pass through one shared check for sound triangles. Vertices are
 * plain triples, three to a triangle with no index list, so loops over faces step by three. Vertex
 * alpha is read as the share of the tint a surface takes, which is how the tests tell leaves from
 * trunk.
 */
#include "engine/render/ProceduralMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshNames.h"

namespace engine {
namespace {

// Every triangle's stored normal has unit length and agrees with its winding (cross(b - a, c - a)), the
// winding the renderer culls by.
void ExpectWellFormed(const Mesh& mesh, const std::string& name) {
  // A failed ASSERT here leaves only this helper, not the calling test. It still protects the loop
  // below, which reads three vertices at a time and would run past the end of a list not divisible
  // by three.
  ASSERT_FALSE(mesh.vertices.empty()) << name;
  ASSERT_EQ(mesh.vertices.size() % 3, 0u) << name;
  for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
    const Vertex& a = mesh.vertices[i];
    const Vertex& b = mesh.vertices[i + 1];
    const Vertex& c = mesh.vertices[i + 2];
    EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f) << name << " triangle " << i / 3;
    EXPECT_EQ(a.normal, b.normal) << name << ": flat shading shares one normal per face";
    EXPECT_EQ(a.normal, c.normal) << name;
    // A triangle with no area has a zero cross product, which normalises to NaN; the comparison
    // below is then false, so degenerate triangles fail too.
    glm::vec3 winding = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    EXPECT_GT(glm::dot(winding, a.normal), 0.999f) << name << " triangle " << i / 3;
  }
  // Tests containment only: a box larger than the mesh would pass here, which is why the prism
  // test also compares its bounds with the expected extents.
  for (const Vertex& v : mesh.vertices) {
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, mesh.boundsMin - 1e-5f))) << name;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(v.position, mesh.boundsMax + 1e-5f))) << name;
  }
}

// Rec. 709 weights, which add up to 1, so white gives 1 and black 0. Alpha plays no part, because
// it holds the tint share and not opacity.
float Luminance(const glm::vec4& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

TEST(HexPrism, HasTopFanChamferAndSides) {
  struct Case {
    const char* name;
    HexPrismOptions options;
    std::size_t vertices;
  };
  HexPrismOptions sharp;
  sharp.bevel = 0;
  HexPrismOptions flat;
  flat.pointyTop = false;
  HexPrismOptions wide;
  wide.radius = 5;
  wide.height = 2;
  // Each quad is two triangles, so six quads take 6 * 6 = 36 vertices. A bevelled prism has 18 +
  // 36 + 36 = 90 and a sharp one 54; the sums leave no room for a bottom face.
  const std::vector<Case> cases = {
      {"bevelled: 6 top triangles, 6 chamfer quads, 6 side quads", {}, 6 * 3 + 6 * 6 + 6 * 6},
      {"sharp edge: no chamfer", sharp, 6 * 3 + 6 * 6},
      {"flat-topped", flat, 6 * 3 + 6 * 6 + 6 * 6},
      {"radius 5, height 2", wide, 6 * 3 + 6 * 6 + 6 * 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh = ProceduralMeshes::HexPrism(c.options);
    ExpectWellFormed(mesh, c.name);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_NEAR(mesh.boundsMax.y, 0.0f, 1e-5f) << "the top is the tile's surface, at y = 0";
    EXPECT_NEAR(mesh.boundsMin.y, -c.options.height, 1e-5f);
    // A corner lies on z when pointy-topped and on x when flat-topped, so the larger of the two
    // extents is the radius in both layouts. The bevel must not shrink it.
    EXPECT_NEAR(std::max(mesh.boundsMax.x, mesh.boundsMax.z), c.options.radius, 1e-4f);
  }
}

TEST(HexPrism, NormalsPointOutOfThePrism) {
  Mesh mesh = ProceduralMeshes::HexPrism();
  // Any point within the solid would do. The prism is convex, so the vector from an inner point to
  // the centre of a face has a positive dot product with that face's outward normal.
  const glm::vec3 inside(0, -0.5f, 0);
  for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
    glm::vec3 centre =
        (mesh.vertices[i].position + mesh.vertices[i + 1].position + mesh.vertices[i + 2].position) / 3.0f;
    EXPECT_GT(glm::dot(mesh.vertices[i].normal, centre - inside), 0) << "triangle " << i / 3;
  }
}

TEST(HexPrism, CornerPointsAlongZWhenPointyAndAnEdgeFacesZWhenFlat) {
  auto farthestZ = [](const Mesh& m) {
    float z = 0;
    for (const Vertex& v : m.vertices) z = std::max(z, v.position.z);
    return z;
  };
  HexPrismOptions flat;
  flat.pointyTop = false;
  // With a radius of 1 the corner reaches z = 1. Turned flat, the middle of an edge faces z, at
  // the inner radius of sqrt(3) / 2, about 0.866.
  EXPECT_NEAR(farthestZ(ProceduralMeshes::HexPrism()), 1.0f, 1e-5f);
  EXPECT_NEAR(farthestZ(ProceduralMeshes::HexPrism(flat)), std::sqrt(3.0f) / 2.0f, 1e-5f);
}

TEST(HexPrism, TopTakesTheTopColourAndSidesTheDarkerSideColour) {
  HexPrismOptions o;
  o.topColor = {0.45f, 0.75f, 0.35f, 1};
  o.sideColor = {0.30f, 0.45f, 0.22f, 1};
  Mesh mesh = ProceduralMeshes::HexPrism(o);
  int tops = 0, sides = 0;
  for (const Vertex& v : mesh.vertices) {
    // Faces are sorted by the slope of their normal: straight up is the top, level is a side, and
    // what remains is the chamfer. For these colours the chamfer's luminance has to fall between
    // about 0.40 and 0.66.
    if (v.normal.y > 0.999f) {
      EXPECT_EQ(v.color, o.topColor);
      ++tops;
    } else if (std::abs(v.normal.y) < 1e-4f) {
      EXPECT_EQ(v.color, o.sideColor);
      ++sides;
    } else {
      // The chamfer sits between the two.
      EXPECT_LT(Luminance(v.color), Luminance(o.topColor));
      EXPECT_GT(Luminance(v.color), Luminance(o.sideColor));
    }
  }
  // The counts also show that both exact colour comparisons really ran: 6 top triangles and 12
  // side triangles, times three.
  EXPECT_EQ(tops, 18);
  EXPECT_EQ(sides, 36);
  // The library's tile is white on top, so a biome colour shows as is, with darker sides of its hue.
  MeshLibrary library;
  const Mesh& tile = library.Get(library.Find(MeshNames::kHexTile));
  for (const Vertex& v : tile.vertices) {
    EXPECT_EQ(v.color.a, 1.0f) << "every part of a tile takes the biome tint";
    if (v.normal.y > 0.999f) {
      EXPECT_EQ(glm::vec3(v.color), glm::vec3(1));
    }
    if (std::abs(v.normal.y) < 1e-4f) {
      EXPECT_LT(Luminance(v.color), 0.7f);
    }
  }
}

TEST(ProceduralMeshes, EveryBuiltInShapeIsWellFormedAndStandsOnTheGround) {
  MeshLibrary library;
  const std::vector<std::string> names = {MeshNames::kTreeConifer,   MeshNames::kTreeConiferTall,
                                          MeshNames::kTreeRound,     MeshNames::kTreeRoundSmall,
                                          MeshNames::kRock,          MeshNames::kRockLarge,
                                          MeshNames::kCrop,          MeshNames::kBuilding,
                                          MeshNames::kStation,       MeshNames::kTrack,
                                          MeshNames::kLocomotive,    MeshNames::kWagon,
                                          MeshNames::kCharacter,     MeshNames::kCharacterBody,
                                          MeshNames::kCharacterHead, MeshNames::kAxe,
                                          MeshNames::kCoin,          MeshNames::kZoneMarker,
                                          MeshNames::kZoneDisk,      MeshNames::kCube,
                                          MeshNames::kSphere,        MeshNames::kPlane,
                                          MeshNames::kIconQuad,      MeshNames::kHexTile,
                                          MeshNames::kHexTileFlat};
  // Find returns kNoMesh for an unknown name, and the ASSERT ends the test there, so Get is not
  // called with that id.
  for (const std::string& name : names) {
    MeshId id = library.Find(name);
    ASSERT_NE(id, kNoMesh) << name;
    ExpectWellFormed(library.Get(id), name);
  }
  // Only the shapes listed here are held to a base at y = 0, within 2 cm if a unit is a metre; the
  // others need only be well formed.
  for (const char* standing : {MeshNames::kTreeConifer, MeshNames::kTreeRound, MeshNames::kBuilding,
                               MeshNames::kStation, MeshNames::kLocomotive, MeshNames::kWagon,
                               MeshNames::kCharacter, MeshNames::kCrop, MeshNames::kTrack}) {
    const Mesh& m = library.Get(library.Find(standing));
    EXPECT_NEAR(m.boundsMin.y, 0.0f, 0.02f) << standing << " stands on y = 0";
  }
  EXPECT_NEAR(library.Get(library.Find(MeshNames::kCharacter)).boundsMax.y, 1.1f, 0.1f);
}

TEST(ProceduralMeshes, TreesKeepTheirTrunkColourAndTakeTheTintOnTheirLeaves) {
  Mesh tree = ProceduralMeshes::ConiferTree();
  int tinted = 0, kept = 0;
  // The conditional picks one of the two counters itself, not a copy, so the increment lands on
  // tinted or kept.
  for (const Vertex& v : tree.vertices) (v.color.a > 0.5f ? tinted : kept)++;
  EXPECT_GT(tinted, 0);
  EXPECT_GT(kept, 0);
}

TEST(ProceduralMeshes, BaseOcclusionDarkensTheFootOfAShape) {
  Mesh tree = ProceduralMeshes::RoundTree();
  // The start values are the opposite extremes, so an empty selection cannot pass: with no foot
  // vertices low stays 1, and with no upper trunk vertices high stays 0. Alpha below 0.5 limits
  // both to the trunk.
  float low = 1, high = 0;
  for (const Vertex& v : tree.vertices) {
    if (v.color.a < 0.5f && v.position.y < 0.05f) low = std::min(low, Luminance(v.color));
    if (v.color.a < 0.5f && v.position.y > 0.8f) high = std::max(high, Luminance(v.color));
  }
  EXPECT_LT(low, high * 0.8f) << "the trunk is darker at the ground than under the leaves";
}

TEST(ProceduralMeshes, VariationsAreStableForASeedAndDifferAcrossSeeds) {
  Mesh a = ProceduralMeshes::Rock(0.8f, 3);
  Mesh b = ProceduralMeshes::Rock(0.8f, 3);
  Mesh c = ProceduralMeshes::Rock(0.8f, 4);
  // Has to hold before the loop, which indexes both lists by the length of the first.
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (std::size_t i = 0; i < a.vertices.size(); ++i)
    EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
  EXPECT_NE(a.vertices[0].position, c.vertices[0].position);
}

TEST(MeshLibrary, RegisteringANameAgainReplacesItsMeshUnderTheSameId) {
  MeshLibrary library;
  EXPECT_EQ(library.Find("Windmill"), kNoMesh);
  MeshId id = library.Register("Windmill", ProceduralMeshes::Cube());
  // Read after the first registration, so the growth checked below comes from the replacement
  // alone. The id stays the same, which makes Revision and version the signs that the mesh behind
  // it has changed.
  auto version = library.version();
  EXPECT_EQ(library.Register("Windmill", ProceduralMeshes::Sphere()), id);
  EXPECT_EQ(library.Revision(id), 1u);
  EXPECT_GT(library.version(), version);
  EXPECT_EQ(library.Get(id).vertices.size(), ProceduralMeshes::Sphere().vertices.size());
}

}  // namespace
}  // namespace engine
