#include "engine/render/FacilityMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPlacing.h"

namespace engine {
namespace {

using namespace placing;

// A cylinder on its side along x.
void AddLog(MeshBuilder& b, float x, float y, float z, float radius, float length, const glm::vec4& bark) {
  PrismOptions log;
  log.sides = 7;
  log.bottomRadius = log.topRadius = radius;
  log.height = length;
  log.sideColor = bark;
  log.topColor = log.bottomColor = VertexColor(0xE2C08D);
  b.AddPrism(log, Turn(At(x - length * 0.5f, y, z), -90, {0, 0, 1}));
}

// A ridge roof along x over a `width` x `depth` footprint, its eaves at `y`.
void AddRoof(MeshBuilder& b, float width, float depth, float y, float rise, const glm::vec4& color) {
  const float hw = width * 0.5f;
  const float hd = depth * 0.5f;
  const glm::vec3 ridgeL{-hw, y + rise, 0}, ridgeR{hw, y + rise, 0};
  b.AddQuad({-hw, y, hd}, {hw, y, hd}, ridgeR, ridgeL, color);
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
  b.AddBox({3.0f, 1.6f, 0.15f}, wood, At(0, 1.0f, -1.0f));
  b.AddBox({0.15f, 1.6f, 2.2f}, wood, At(-1.42f, 1.0f, 0));
  for (float x : {-1.4f, 1.4f}) b.AddBox({0.16f, 1.8f, 0.16f}, darkWood, At(x, 1.1f, 1.0f));
  AddRoof(b, 3.4f, 2.6f, 1.95f, 0.8f, VertexColor(0xB5523B));
  // The saw table and its blade.
  b.AddBox({1.4f, 0.7f, 0.7f}, wood, At(0.2f, 0.55f, 0.35f));
  PrismOptions blade;
  blade.sides = 12;
  blade.bottomRadius = blade.topRadius = 0.42f;
  blade.height = 0.04f;
  blade.sideColor = blade.topColor = blade.bottomColor = VertexColor(0xC9CED4);
  b.AddPrism(blade, Turn(At(0.2f, 0.95f, 0.35f), 90, {0, 0, 1}));
  // A log on the table and a pile beside the shed.
  AddLog(b, 0.2f, 1.0f, 0.0f, 0.16f, 1.2f, bark);
  for (int i = 0; i < 3; ++i) AddLog(b, 2.1f, 0.2f, -0.5f + 0.38f * static_cast<float>(i), 0.18f, 1.0f, bark);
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
  b.AddBox({2.6f, 1.7f, 1.6f}, stone, At(0, 1.1f, -0.3f));
  AddRoof(b, 3.0f, 2.0f, 1.95f, 0.7f, VertexColor(0x3F6FA8));
  // The forge's glowing mouth and the chimney.
  b.AddBox({0.9f, 0.6f, 0.05f}, VertexColor(0xFF8A2A), At(-0.5f, 0.75f, 0.52f));
  b.AddBox({0.5f, 1.6f, 0.5f}, darkStone, At(0.8f, 2.4f, -0.6f));
  // The anvil on a stump, in front.
  PrismOptions stump;
  stump.sides = 8;
  stump.bottomRadius = stump.topRadius = 0.25f;
  stump.height = 0.45f;
  stump.sideColor = VertexColor(0x7A5230);
  stump.topColor = stump.bottomColor = VertexColor(0xE2C08D);
  b.AddPrism(stump, At(0.6f, 0.25f, 0.85f));
  b.AddBox({0.55f, 0.12f, 0.26f}, iron, At(0.6f, 0.76f, 0.85f));
  b.AddBox({0.22f, 0.16f, 0.18f}, iron, At(0.6f, 0.62f, 0.85f));
  PrismOptions horn;
  horn.sides = 6;
  horn.bottomRadius = 0.11f;
  horn.topRadius = 0;
  horn.height = 0.3f;
  horn.sideColor = horn.bottomColor = iron;
  b.AddPrism(horn, Turn(At(0.87f, 0.76f, 0.85f), -90, {0, 0, 1}));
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
  b.AddBox({2.7f, 0.08f, 0.9f}, VertexColor(0xD9B27C), At(0, 0.94f, 0.3f));
  for (float x : {-1.25f, 1.25f}) {
    for (float z : {-0.5f, 0.6f}) b.AddBox({0.1f, 2.0f, 0.1f}, VertexColor(0x7A5230), At(x, 1.0f, z));
  }
  // Striped awning.
  for (int i = 0; i < 6; ++i) {
    const glm::vec4 stripe = i % 2 == 0 ? VertexColor(0xE2574C) : VertexColor(0xF6F1E7);
    const float x = -1.35f + 0.45f * static_cast<float>(i) + 0.225f;
    b.AddBox({0.45f, 0.08f, 1.5f}, stripe, Turn(At(x, 2.05f, 0.1f), 12, {1, 0, 0}));
  }
  // Goods on the counter: a crate of planks and a heap of coins.
  b.AddBox({0.6f, 0.3f, 0.45f}, VertexColor(0xE0B77A), At(-0.7f, 1.13f, 0.3f));
  PrismOptions coins;
  coins.sides = 10;
  coins.bottomRadius = 0.3f;
  coins.topRadius = 0.05f;
  coins.height = 0.25f;
  coins.sideColor = coins.bottomColor = VertexColor(0xF5C542);
  b.AddPrism(coins, At(0.6f, 0.98f, 0.3f));
  b.DarkenBase(0, 0.3f, 0.25f);
  return b.Build();
}

namespace {

Mesh Sack(const glm::vec4& cloth, const glm::vec4& band, bool star) {
  MeshBuilder b;
  b.AddSphere(0.42f, cloth, 1, 0.08f, 5, Scaled(At(0, 0.4f, 0), {1.0f, 0.95f, 1.0f}));
  PrismOptions neck;
  neck.sides = 8;
  neck.bottomRadius = 0.16f;
  neck.topRadius = 0.1f;
  neck.height = 0.2f;
  neck.sideColor = neck.topColor = neck.bottomColor = Shade(cloth, 0.9f);
  b.AddPrism(neck, At(0, 0.74f, 0));
  PrismOptions tie;
  tie.sides = 8;
  tie.bottomRadius = tie.topRadius = 0.13f;
  tie.height = 0.06f;
  tie.sideColor = tie.topColor = tie.bottomColor = band;
  b.AddPrism(tie, At(0, 0.8f, 0));
  PrismOptions top;
  top.sides = 8;
  top.bottomRadius = 0.1f;
  top.topRadius = 0.2f;
  top.height = 0.12f;
  top.sideColor = top.topColor = top.bottomColor = Shade(cloth, 0.95f);
  b.AddPrism(top, At(0, 0.86f, 0));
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
  PrismOptions base;
  base.sides = 10;
  base.bottomRadius = 0.8f;
  base.topRadius = 0.7f;
  base.height = 0.25f;
  base.sideColor = VertexColor(0x9A9590);
  base.topColor = VertexColor(0xC9C3B8);
  b.AddPrism(base);
  PrismOptions inset;
  inset.sides = 10;
  inset.bottomRadius = inset.topRadius = 0.45f;
  inset.height = 0.03f;
  inset.sideColor = inset.topColor = VertexColor(0xE8C35A);
  b.AddPrism(inset, At(0, 0.25f, 0));
  return b.Build();
}

}  // namespace engine
