/*
 * Assembles each model from coloured boxes, prisms and spheres in a MeshBuilder and returns the
 * built mesh. Boxes are placed by their centre and prisms by the middle of their base, so a box of
 * height h standing on y needs its centre at y + h / 2. Parts are positioned by hand against each
 * other, so changing one size usually means moving its neighbours. AddLog, AddRoof and Sack hold
 * the shapes that are used more than once.
 */
#include "engine/render/FacilityMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPlacing.h"

namespace engine {
namespace {

using namespace placing;

// A cylinder on its side along x.
void AddLog(MeshBuilder& b, float x, float y, float z, float radius, float length, const glm::vec4& bark) {
  // Turning by -90 degrees about z lays the prism's upward axis along +x. It therefore starts half
  // a length to the left to end up centred: x = 0.2 with length 1.2 runs from -0.4 to 0.8.
  b.AddPrism(Prism(7, radius, radius, length, bark, VertexColor(0xE2C08D), VertexColor(0xE2C08D)),
             Turn(At(x - length * 0.5f, y, z), -90, {0, 0, 1}));
}

// A ridge roof along x over a `width` x `depth` footprint, its eaves at `y`.
void AddRoof(MeshBuilder& b, float width, float depth, float y, float rise, const glm::vec4& color) {
  const float hw = width * 0.5f;
  const float hd = depth * 0.5f;
  const glm::vec3 ridgeL{-hw, y + rise, 0}, ridgeR{hw, y + rise, 0};
  // The corners of each face are ordered so that the cross product of its first two edges points
  // out of the roof; swapping two would turn the face inward. No underside is made.
  b.AddQuad({-hw, y, hd}, {hw, y, hd}, ridgeR, ridgeL, color);
  // The back slope and the gables get lower shade factors, so the faces differ in tone whatever
  // the lighting.
  b.AddQuad({hw, y, -hd}, {-hw, y, -hd}, ridgeL, ridgeR, Shade(color, 0.85f));
  b.AddTriangle({-hw, y, -hd}, {-hw, y, hd}, ridgeL, Shade(color, 0.7f));
  b.AddTriangle({hw, y, hd}, {hw, y, -hd}, ridgeR, Shade(color, 0.7f));
}

}  // namespace

Mesh FacilityMeshes::Sawmill() {
  MeshBuilder b;
  const glm::vec4 wood = VertexColor(0x9C6B3F);
  const glm::vec4 darkWood = VertexColor(0x6E4628);
  const glm::vec4 bark = VertexColor(0x7A5230);
  // Floor, back wall and posts: an open shed.
  b.AddBox({3.0f, 0.2f, 2.2f}, darkWood, At(0, 0.1f, 0));
  // The floor's top is at 0.2, and the wall starts there: 1.0 - 1.6 / 2 = 0.2.
  b.AddBox({3.0f, 1.6f, 0.15f}, wood, At(0, 1.0f, -1.0f));
  b.AddBox({0.15f, 1.6f, 2.2f}, wood, At(-1.42f, 1.0f, 0));
  for (float x : {-1.4f, 1.4f}) b.AddBox({0.16f, 1.8f, 0.16f}, darkWood, At(x, 1.1f, 1.0f));
  // The roof's footprint is 0.4 larger than the floor both ways, an overhang of 0.2 on each side.
  AddRoof(b, 3.4f, 2.6f, 1.95f, 0.8f, VertexColor(0xB5523B));
  // The saw table and its blade.
  b.AddBox({1.4f, 0.7f, 0.7f}, wood, At(0.2f, 0.55f, 0.35f));
  // The disc is turned on edge with its axis along x. Its centre at 0.95 is just above the table's
  // top at 0.9, so about half the blade shows.
  b.AddPrism(
      Prism(12, 0.42f, 0.42f, 0.04f, VertexColor(0xC9CED4), VertexColor(0xC9CED4), VertexColor(0xC9CED4)),
      Turn(At(0.2f, 0.95f, 0.35f), 90, {0, 0, 1}));
  // A log on the table and a pile beside the shed.
  AddLog(b, 0.2f, 1.0f, 0.0f, 0.16f, 1.2f, bark);
  // Logs of radius 0.18 lie 0.38 apart, which leaves a gap of 0.02 between them.
  for (int i = 0; i < 3; ++i) AddLog(b, 2.1f, 0.2f, -0.5f + 0.38f * static_cast<float>(i), 0.18f, 1.0f, bark);
  // The upper two lie over the gaps: z = -0.31 is midway between -0.5 and -0.12, and 0.07 between
  // -0.12 and 0.26.
  AddLog(b, 2.1f, 0.52f, -0.31f, 0.18f, 1.0f, bark);
  AddLog(b, 2.1f, 0.52f, 0.07f, 0.18f, 1.0f, bark);
  // Stacked planks on the other side.
  for (int i = 0; i < 4; ++i)
    b.AddBox({0.9f, 0.08f, 0.28f}, VertexColor(0xE0B77A),
             At(-0.8f, 0.26f + 0.09f * static_cast<float>(i), 0.55f));
  b.DarkenBase(0, 0.4f, 0.3f);
  return b.Build();
}

Mesh FacilityMeshes::Workshop() {
  MeshBuilder b;
  const glm::vec4 stone = VertexColor(0x9A9590);
  const glm::vec4 darkStone = VertexColor(0x6F6B67);
  const glm::vec4 iron = VertexColor(0x3B3F45);
  b.AddBox({3.0f, 0.25f, 2.4f}, darkStone, At(0, 0.125f, 0));
  // The front face is at z = -0.3 + 0.8 = 0.5; the forge's mouth and the sign are placed against
  // that value.
  b.AddBox({2.6f, 1.7f, 1.6f}, stone, At(0, 1.1f, -0.3f));
  AddRoof(b, 3.0f, 2.0f, 1.95f, 0.7f, VertexColor(0x3F6FA8));
  // The forge's glowing mouth and the chimney.
  b.AddBox({0.9f, 0.6f, 0.05f}, VertexColor(0xFF8A2A), At(-0.5f, 0.75f, 0.52f));
  // It runs from 1.6, inside the walls, to 3.2, which clears the ridge at 1.95 + 0.7 = 2.65.
  b.AddBox({0.5f, 1.6f, 0.5f}, darkStone, At(0.8f, 2.4f, -0.6f));
  // The anvil on a stump, in front.
  b.AddPrism(
      Prism(8, 0.25f, 0.25f, 0.45f, VertexColor(0x7A5230), VertexColor(0xE2C08D), VertexColor(0xE2C08D)),
      At(0.6f, 0.25f, 0.85f));
  // The block's underside, 0.76 - 0.06, meets the stump's top at 0.25 + 0.45 = 0.7.
  b.AddBox({0.55f, 0.12f, 0.26f}, iron, At(0.6f, 0.76f, 0.85f));
  b.AddBox({0.22f, 0.16f, 0.18f}, iron, At(0.6f, 0.62f, 0.85f));
  // A prism with a top radius of 0 is a cone. Its base at x = 0.87 sits just inside the block's
  // end at 0.875, so no gap shows.
  b.AddPrism(Prism(6, 0.11f, 0, 0.3f, iron, glm::vec4(1), iron),
             Turn(At(0.87f, 0.76f, 0.85f), -90, {0, 0, 1}));
  // A hanging sign with an axe on it.
  b.AddBox({0.6f, 0.4f, 0.05f}, VertexColor(0xE8D3A8), At(-0.5f, 1.55f, 0.55f));
  b.AddBox({0.06f, 0.3f, 0.06f}, VertexColor(0x7A5230), At(-0.5f, 1.55f, 0.59f));
  b.AddBox({0.16f, 0.1f, 0.06f}, VertexColor(0xC9CED4), At(-0.44f, 1.65f, 0.59f));
  b.DarkenBase(0, 0.4f, 0.3f);
  return b.Build();
}

Mesh FacilityMeshes::Market() {
  MeshBuilder b;
  const glm::vec4 wood = VertexColor(0xA8744A);
  b.AddBox({2.6f, 0.9f, 0.8f}, wood, At(0, 0.45f, 0.3f));
  // The top surface is at 0.98, the height on which the crate and the coins below stand.
  b.AddBox({2.7f, 0.08f, 0.9f}, VertexColor(0xD9B27C), At(0, 0.94f, 0.3f));
  for (float x : {-1.25f, 1.25f}) {
    for (float z : {-0.5f, 0.6f}) b.AddBox({0.1f, 2.0f, 0.1f}, VertexColor(0x7A5230), At(x, 1.0f, z));
  }
  // Striped awning.
  for (int i = 0; i < 6; ++i) {
    const glm::vec4 stripe = i % 2 == 0 ? VertexColor(0xE2574C) : VertexColor(0xF6F1E7);
    // Six stripes of 0.45 cover 2.7, from -1.35 to 1.35; the added 0.225 moves from a stripe's
    // left edge to its centre.
    const float x = -1.35f + 0.45f * static_cast<float>(i) + 0.225f;
    // The turn about x lowers the +z edge, so the awning slopes down toward the front.
    b.AddBox({0.45f, 0.08f, 1.5f}, stripe, Turn(At(x, 2.05f, 0.1f), 12, {1, 0, 0}));
  }
  // Goods on the counter: a crate of planks and a heap of coins.
  b.AddBox({0.6f, 0.3f, 0.45f}, VertexColor(0xE0B77A), At(-0.7f, 1.13f, 0.3f));
  b.AddPrism(Prism(10, 0.3f, 0.05f, 0.25f, VertexColor(0xF5C542), glm::vec4(1), VertexColor(0xF5C542)),
             At(0.6f, 0.98f, 0.3f));
  b.DarkenBase(0, 0.3f, 0.25f);
  return b.Build();
}

namespace {

// The neck spans 0.74 to 0.94, the band 0.8 to 0.86 and the flared mouth 0.86 to 0.98; the overlap
// keeps the tied top in one piece.
Mesh Sack(const glm::vec4& cloth, const glm::vec4& band, bool star) {
  MeshBuilder b;
  b.AddSphere(0.42f, cloth, 1, 0.08f, 5, Scaled(At(0, 0.4f, 0), {1.0f, 0.95f, 1.0f}));
  b.AddPrism(Prism(8, 0.16f, 0.1f, 0.2f, Shade(cloth, 0.9f), Shade(cloth, 0.9f), Shade(cloth, 0.9f)),
             At(0, 0.74f, 0));
  b.AddPrism(Prism(8, 0.13f, 0.13f, 0.06f, band, band, band), At(0, 0.8f, 0));
  b.AddPrism(Prism(8, 0.1f, 0.2f, 0.12f, Shade(cloth, 0.95f), Shade(cloth, 0.95f), Shade(cloth, 0.95f)),
             At(0, 0.86f, 0));
  if (star) {
    b.AddSphere(0.1f, VertexColor(0xFFE066), 0, 0.0f, 1, At(0, 1.15f, 0));
    b.AddBox({0.44f, 0.06f, 0.44f}, band, At(0, 0.4f, 0));
  }
  b.DarkenBase(0, 0.2f, 0.3f);
  return b.Build();
}

}  // namespace

Mesh FacilityMeshes::LootBag() {
  return Sack(VertexColor(0xC49A6C), VertexColor(0x7A5230), false);
}

Mesh FacilityMeshes::MagicLootBag() {
  return Sack(VertexColor(0x8E5CC2), VertexColor(0xF5C542), true);
}

Mesh FacilityMeshes::Crate() {
  MeshBuilder b;
  const glm::vec4 wood = VertexColor(0xC8924F);
  const glm::vec4 edge = VertexColor(0x7A5230);
  b.AddBox({0.6f, 0.6f, 0.6f}, wood, At(0, 0.3f, 0));
  // The rails are centred on the crate's faces, so they stand out by half their 0.08 thickness.
  for (float y : {0.02f, 0.58f}) {
    b.AddBox({0.64f, 0.06f, 0.08f}, edge, At(0, y, 0.3f));
    b.AddBox({0.64f, 0.06f, 0.08f}, edge, At(0, y, -0.3f));
    b.AddBox({0.08f, 0.06f, 0.64f}, edge, At(0.3f, y, 0));
    b.AddBox({0.08f, 0.06f, 0.64f}, edge, At(-0.3f, y, 0));
  }
  b.AddBox({0.06f, 0.6f, 0.64f}, edge, Turn(At(0, 0.3f, 0.31f), 45, {0, 0, 1}));
  return b.Build();
}

Mesh FacilityMeshes::Plinth() {
  MeshBuilder b;
  // The sides taper from radius 0.8 to 0.7, and the thin disc starts at the stone's top, 0.25.
  b.AddPrism(Prism(10, 0.8f, 0.7f, 0.25f, VertexColor(0x9A9590), VertexColor(0xC9C3B8)));
  b.AddPrism(Prism(10, 0.45f, 0.45f, 0.03f, VertexColor(0xE8C35A), VertexColor(0xE8C35A)), At(0, 0.25f, 0));
  return b.Build();
}

}  // namespace engine
