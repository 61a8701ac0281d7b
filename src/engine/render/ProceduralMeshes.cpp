/*
 * Builds terrain tiles, trees, buildings, trains, a character and simple shapes in code. Each
 * function fills its own MeshBuilder with prisms, boxes, spheres or single faces and returns the
 * built mesh; Character alone joins finished ones. Many positions depend on one another, often
 * with a small overlap that hides the seam, so moving one part can mean moving its neighbours. The
 * locomotive and the character face +z.
 */
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPlacing.h"

namespace engine {
namespace {

using namespace placing;

// A wheel: a short cylinder on its side, axle along x.
void AddWheel(MeshBuilder& b, float x, float y, float z, float radius, float width, const glm::vec4& color) {
  // The turn lays the prism's upward axis along +x, and starting half a width back centres it: x =
  // 0.45 and width 0.12 cover 0.39 to 0.51.
  b.AddPrism(Prism(10, radius, radius, width, color, Shade(color, 1.2f), Shade(color, 1.2f)),
             Turn(At(x - width * 0.5f, y, z), -90, {0, 0, 1}));
}

}  // namespace

Mesh ProceduralMeshes::HexPrism(const HexPrismOptions& o) {
  MeshBuilder b;
  // At most half the radius and no deeper than the tile: radius 1, height 0.3 and a bevel of 0.5
  // give 0.3, and a negative bevel gives 0. std::clamp needs its upper bound at or above 0, so
  // radius and height must not be negative.
  const float bevel = std::clamp(o.bevel, 0.0f, std::min(o.radius * 0.5f, o.height));
  const float inner = o.radius - bevel;
  // Corner 0 points to +z when pointyTop is set; otherwise an edge faces +z.
  const float start = glm::radians(o.pointyTop ? 0.0f : 30.0f);
  auto corner = [&](int i, float radius, float y) {
    float angle = start + static_cast<float>(i) * glm::two_pi<float>() / 6.0f;
    return glm::vec3(radius * std::sin(angle), y, radius * std::cos(angle));
  };
  const glm::vec4 bevelColor = glm::mix(o.topColor, o.sideColor, 0.3f);
  // The top lies at y = 0 and the sides hang below it, with no bottom face. Corner 6 comes round
  // to corner 0, which closes the ring.
  for (int i = 0; i < 6; ++i) {
    b.AddTriangle({0, 0, 0}, corner(i, inner, 0), corner(i + 1, inner, 0), o.topColor);
    if (bevel > 0) {
      b.AddQuad(corner(i, o.radius, -bevel), corner(i + 1, o.radius, -bevel), corner(i + 1, inner, 0),
                corner(i, inner, 0), bevelColor);
    }
    b.AddQuad(corner(i, o.radius, -o.height), corner(i + 1, o.radius, -o.height),
              corner(i + 1, o.radius, -bevel), corner(i, o.radius, -bevel), o.sideColor);
  }
  return b.Build();
}

Mesh ProceduralMeshes::ConiferTree(int tiers, float height, std::uint32_t seed) {
  tiers = std::clamp(tiers, 1, 6);
  MeshBuilder b;
  const glm::vec4 bark = VertexColor(0x7A5230);
  const float trunkHeight = height * 0.22f;
  b.AddPrism(Prism(6, height * 0.055f, height * 0.04f, trunkHeight + 0.1f, bark, bark, bark));
  const float crownHeight = height - trunkHeight;
  // Each tier starts 0.55 of a tier height above the last, so n tiers span 0.55 * n + 0.45 tier
  // heights. For height 2 and 3 tiers the crown is 1.56, a tier 1.56 / 2.1 = 0.743, and the
  // topmost ends at 0.44 + 2 * 0.409 + 0.743 = 2.
  const float tierHeight = crownHeight / (0.55f * static_cast<float>(tiers) + 0.45f);
  for (int i = 0; i < tiers; ++i) {
    // A single tier would divide by zero, so it takes the lowest tier's width and colour.
    float t = tiers > 1 ? static_cast<float>(i) / static_cast<float>(tiers - 1) : 0.0f;
    PrismOptions cone;
    cone.sides = 7;
    cone.bottomRadius = height * (0.34f - 0.15f * t);
    cone.topRadius = 0;
    cone.height = tierHeight;
    cone.startAngle = 360.0f * HashToUnit(seed * 31U + static_cast<std::uint32_t>(i));
    glm::vec4 green = glm::mix(VertexColor(0x2E7D4F, 1), VertexColor(0x4FA35C, 1), t);
    cone.sideColor = green;
    cone.bottomColor = Shade(green, 0.6f);
    b.AddPrism(cone, At(0, trunkHeight + static_cast<float>(i) * tierHeight * 0.55f, 0));
  }
  b.DarkenBase(0, height * 0.3f, 0.45f);
  return b.Build();
}

Mesh ProceduralMeshes::RoundTree(float height, std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 bark = VertexColor(0x80583A);
  b.AddPrism(Prism(6, height * 0.07f, height * 0.05f, height * 0.5f, bark, bark, bark));
  const float r = height * 0.3f;
  const glm::vec4 leaves = VertexColor(0x6AB04C, 1);
  // The centre at 0.7 of the height and a half-height of 0.27 put the crown at about 0.43 to 0.97,
  // so the trunk's end at 0.5 is hidden inside.
  b.AddSphere(r, leaves, 1, 0.14f, seed, Scaled(At(0, height - r, 0), {1, 0.9f, 1}));
  float side = HashToUnit(seed * 17U) > 0.5f ? 1.0f : -1.0f;
  b.AddSphere(r * 0.6f, Shade(leaves, 0.92f), 0, 0.12f, seed + 5,
              At(side * r * 0.7f, height - r * 1.45f, r * 0.25f));
  b.DarkenBase(0, height * 0.35f, 0.45f);
  return b.Build();
}

Mesh ProceduralMeshes::Rock(float size, std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 stone = VertexColor(0x8E8A85, 1);
  const float r = size * 0.5f;
  // Centred at 0.45 r with a half-height of 0.72 r, the stone reaches about 0.27 r below the
  // ground, so it looks embedded.
  b.AddSphere(r, stone, 0, 0.28f, seed, Scaled(At(0, r * 0.45f, 0), {1.0f, 0.72f, 0.85f}));
  b.AddSphere(r * 0.45f, Shade(stone, 0.9f), 0, 0.3f, seed + 11,
              Scaled(At(r * 0.85f, r * 0.18f, -r * 0.35f), {1.0f, 0.8f, 1.0f}));
  b.DarkenBase(0, size * 0.3f, 0.4f);
  return b.Build();
}

Mesh ProceduralMeshes::Crop(std::uint32_t seed) {
  MeshBuilder b;
  b.AddBox({0.9f, 0.06f, 0.9f}, VertexColor(0x6B4A2B), At(0, 0.03f, 0));
  const glm::vec4 wheat = VertexColor(0xE9C46A, 1);
  for (int x = -1; x <= 1; ++x) {
    for (int z = -1; z <= 1; ++z) {
      auto k = static_cast<std::uint32_t>((x + 1) * 3 + (z + 1));
      float h = 0.35f + 0.15f * HashToUnit(seed * 13U + k);
      // For a hash between 0 and 1 the shift is at most 0.04 either way, small beside the 0.27
      // spacing, so stalks 0.07 in radius never touch.
      float jx = 0.08f * (HashToUnit(seed * 29U + k) - 0.5f);
      float jz = 0.08f * (HashToUnit(seed * 37U + k) - 0.5f);
      PrismOptions stalk;
      stalk.sides = 4;
      stalk.bottomRadius = 0.07f;
      stalk.topRadius = 0.0f;
      stalk.height = h;
      stalk.startAngle = 45;
      stalk.sideColor = Shade(wheat, 0.9f + 0.2f * HashToUnit(seed * 41U + k));
      b.AddPrism(stalk, At(static_cast<float>(x) * 0.27f + jx, 0.06f, static_cast<float>(z) * 0.27f + jz));
    }
  }
  return b.Build();
}

Mesh ProceduralMeshes::Building() {
  MeshBuilder b;
  const glm::vec4 walls = VertexColor(0xF1E3C6);
  const glm::vec4 roof = VertexColor(0xC65A3A, 1);
  b.AddBox({1.6f, 1.1f, 1.3f}, walls, At(0, 0.55f, 0));
  // A gabled roof: a triangular prism along x, overhanging the walls.
  PrismOptions gable;
  gable.sides = 3;
  gable.bottomRadius = gable.topRadius = 0.9f;
  gable.height = 1.9f;
  gable.startAngle = -90;  // after the turn below, this corner is the ridge
  gable.sideColor = roof;
  gable.topColor = gable.bottomColor = Shade(roof, 0.8f);
  // Laid along x from -0.95 to 0.95. The scale of 0.55 flattens what the turn makes vertical: the
  // ridge comes to 1.35 + 0.9 * 0.55 = 1.845 and the eaves to 1.35 - 0.45 * 0.55 = 1.10, level
  // with the wall tops.
  b.AddPrism(gable, Scaled(Turn(At(-0.95f, 1.35f, 0), -90, {0, 0, 1}), {0.55f, 1, 1}));
  b.AddBox({0.3f, 0.55f, 0.04f}, VertexColor(0x6B4226), At(0, 0.275f, 0.66f));
  b.AddBox({0.3f, 0.3f, 0.04f}, VertexColor(0x9FD3E6), At(-0.5f, 0.7f, 0.66f));
  b.AddBox({0.3f, 0.3f, 0.04f}, VertexColor(0x9FD3E6), At(0.5f, 0.7f, 0.66f));
  b.AddBox({0.2f, 0.5f, 0.2f}, VertexColor(0x9A6B4F), At(0.45f, 1.7f, -0.25f));
  b.DarkenBase(0, 0.4f, 0.3f);
  return b.Build();
}

Mesh ProceduralMeshes::Station() {
  MeshBuilder b;
  const glm::vec4 stone = VertexColor(0xBDB6A8);
  const glm::vec4 wood = VertexColor(0x8A5A3B);
  const glm::vec4 roof = VertexColor(0x3F7CAC, 1);
  b.AddBox({3.0f, 0.3f, 1.4f}, stone, At(0, 0.15f, 0));
  b.AddBox({3.0f, 0.02f, 0.12f}, VertexColor(0xF2D06B), At(0, 0.31f, 0.62f));
  for (float x : {-1.3f, 1.3f}) {
    // Posts run from the platform's top at 0.3 to the roof's underside at 1.7, so a change to
    // platform or roof must be followed here.
    for (float z : {-0.5f, 0.5f}) b.AddBox({0.12f, 1.4f, 0.12f}, wood, At(x, 1.0f, z));
  }
  b.AddBox({3.3f, 0.12f, 1.7f}, roof, At(0, 1.76f, 0));
  b.AddBox({2.9f, 0.25f, 1.3f}, Shade(roof, 0.8f), At(0, 1.93f, 0));
  b.AddBox({0.9f, 0.8f, 0.6f}, VertexColor(0xF1E3C6), At(-0.6f, 0.7f, -0.3f));
  b.DarkenBase(0, 0.3f, 0.25f);
  return b.Build();
}

Mesh ProceduralMeshes::TrackPiece(float length) {
  MeshBuilder b;
  // Rounds to the nearest count and then fits the spacing to it: length 0.9 gives 4 sleepers 0.225
  // apart. The minimum of one keeps the division below valid.
  const int sleepers = std::max(1, static_cast<int>(std::lround(length / 0.25f)));
  const float spacing = length / static_cast<float>(sleepers);
  for (int i = 0; i < sleepers; ++i) {
    // Half a spacing is left at both ends, so pieces laid end to end keep an even rhythm.
    float z = -length * 0.5f + spacing * (static_cast<float>(i) + 0.5f);
    b.AddBox({0.9f, 0.06f, 0.12f}, VertexColor(0x7A5A3A), At(0, 0.03f, z));
  }
  for (float x : {-0.3f, 0.3f}) b.AddBox({0.06f, 0.07f, length}, VertexColor(0x9AA3AD), At(x, 0.095f, 0));
  return b.Build();
}

Mesh ProceduralMeshes::Locomotive() {
  MeshBuilder b;
  const glm::vec4 paint = VertexColor(0xD64545, 1);
  const glm::vec4 dark = VertexColor(0x2F3437);
  b.AddBox({1.0f, 0.2f, 2.3f}, dark, At(0, 0.35f, 0));
  // The turn about x points the boiler along +z, from -0.35, just inside the cab, to 1.1.
  b.AddPrism(Prism(10, 0.38f, 0.38f, 1.45f, paint, dark, dark), Turn(At(0, 0.85f, -0.35f), 90, {1, 0, 0}));
  b.AddBox({1.0f, 0.95f, 0.8f}, paint, At(0, 0.92f, -0.7f));
  b.AddBox({1.12f, 0.1f, 0.95f}, dark, At(0, 1.44f, -0.7f));
  b.AddBox({0.7f, 0.3f, 0.05f}, VertexColor(0x9FD3E6), At(0, 1.1f, -0.29f));
  b.AddPrism(Prism(8, 0.11f, 0.16f, 0.45f, dark, dark, dark), At(0, 1.1f, 0.85f));
  b.AddBox({0.9f, 0.25f, 0.1f}, VertexColor(0xF2C14E), At(0, 0.45f, 1.17f));
  for (float z : {-0.75f, 0.0f, 0.75f}) {
    AddWheel(b, -0.45f, 0.25f, z, 0.25f, 0.12f, dark);
    AddWheel(b, 0.45f, 0.25f, z, 0.25f, 0.12f, dark);
  }
  return b.Build();
}

Mesh ProceduralMeshes::Wagon() {
  MeshBuilder b;
  const glm::vec4 wood = VertexColor(0xB07D4F, 1);
  const glm::vec4 dark = VertexColor(0x2F3437);
  b.AddBox({1.0f, 0.2f, 1.8f}, dark, At(0, 0.35f, 0));
  b.AddBox({1.0f, 0.08f, 1.7f}, Shade(wood, 0.8f), At(0, 0.49f, 0));
  b.AddBox({0.08f, 0.45f, 1.7f}, wood, At(-0.46f, 0.75f, 0));
  b.AddBox({0.08f, 0.45f, 1.7f}, wood, At(0.46f, 0.75f, 0));
  // End walls are 0.84 wide to fit between the inner faces of the side walls, 0.42 either side.
  b.AddBox({0.84f, 0.45f, 0.08f}, wood, At(0, 0.75f, -0.81f));
  b.AddBox({0.84f, 0.45f, 0.08f}, wood, At(0, 0.75f, 0.81f));
  for (float z : {-0.55f, 0.55f}) {
    AddWheel(b, -0.45f, 0.22f, z, 0.22f, 0.12f, dark);
    AddWheel(b, 0.45f, 0.22f, z, 0.22f, 0.12f, dark);
  }
  return b.Build();
}

Mesh ProceduralMeshes::CharacterBody() {
  MeshBuilder b;
  const glm::vec4 trousers = VertexColor(0x3D4F7A);
  const glm::vec4 shirt = VertexColor(0x4DA3D9, 1);
  const glm::vec4 skin = VertexColor(0xF2C9A0);
  b.AddBox({0.13f, 0.32f, 0.15f}, trousers, At(-0.09f, 0.16f, 0));
  b.AddBox({0.13f, 0.32f, 0.15f}, trousers, At(0.09f, 0.16f, 0));
  PrismOptions torso;
  torso.sides = 8;
  torso.bottomRadius = 0.2f;
  torso.topRadius = 0.16f;
  torso.height = 0.42f;
  // Half of the octagon's 45 degree step, which turns a flat side to the front.
  torso.startAngle = 22.5f;
  torso.topColor = torso.sideColor = torso.bottomColor = shirt;
  b.AddPrism(torso, Scaled(At(0, 0.3f, 0), {1.0f, 1.0f, 0.8f}));
  for (float x : {-0.23f, 0.23f}) {
    // x * 40 gives 9.2 degrees with the sign of the side, so both arms spread outwards towards the
    // hands.
    b.AddBox({0.09f, 0.3f, 0.1f}, Shade(shirt, 0.9f), Turn(At(x, 0.55f, 0), x * 40.0f, {0, 0, 1}));
    b.AddBox({0.08f, 0.08f, 0.08f}, skin, At(x * 1.12f, 0.38f, 0));
  }
  return b.Build();
}

// The body in plain light cloth, for outfits that the renderer's tint colours.
Mesh ProceduralMeshes::CharacterOutfit() {
  // Sizes and places match CharacterBody, so either fits the same head and pose; change the two
  // together.
  MeshBuilder b;
  const glm::vec4 trousers = VertexColor(0x8E8E96);
  const glm::vec4 shirt = VertexColor(0xF4F4F4, 1);
  const glm::vec4 gloves = VertexColor(0xE0E0E0);
  b.AddBox({0.13f, 0.32f, 0.15f}, trousers, At(-0.09f, 0.16f, 0));
  b.AddBox({0.13f, 0.32f, 0.15f}, trousers, At(0.09f, 0.16f, 0));
  PrismOptions torso;
  torso.sides = 8;
  torso.bottomRadius = 0.2f;
  torso.topRadius = 0.16f;
  torso.height = 0.42f;
  torso.startAngle = 22.5f;
  torso.topColor = torso.sideColor = torso.bottomColor = shirt;
  b.AddPrism(torso, Scaled(At(0, 0.3f, 0), {1.0f, 1.0f, 0.8f}));
  for (float x : {-0.23f, 0.23f}) {
    b.AddBox({0.09f, 0.3f, 0.1f}, Shade(shirt, 0.9f), Turn(At(x, 0.55f, 0), x * 40.0f, {0, 0, 1}));
    b.AddBox({0.08f, 0.08f, 0.08f}, gloves, At(x * 1.12f, 0.38f, 0));
  }
  return b.Build();
}

Mesh ProceduralMeshes::CharacterHead() {
  MeshBuilder b;
  const glm::vec4 skin = VertexColor(0xF2C9A0);
  const glm::vec4 hair = VertexColor(0x5A3B24);
  b.AddSphere(0.19f, skin, 1, 0.0f, 1, At(0, 0.93f, 0));
  b.AddSphere(0.2f, hair, 0, 0.05f, 3, Scaled(At(0, 1.0f, -0.04f), {1.0f, 0.7f, 1.0f}));
  b.AddBox({0.04f, 0.06f, 0.03f}, VertexColor(0x222222), At(-0.07f, 0.95f, 0.185f));
  b.AddBox({0.04f, 0.06f, 0.03f}, VertexColor(0x222222), At(0.07f, 0.95f, 0.185f));
  return b.Build();
}

Mesh ProceduralMeshes::Axe() {
  MeshBuilder b;
  // The origin lies in the grip, 0.05 above the handle's lower end, so turning the axe pivots it
  // in the hand.
  b.AddBox({0.04f, 0.5f, 0.04f}, VertexColor(0x8A5A3B), At(0, 0.2f, 0));
  b.AddBox({0.03f, 0.16f, 0.16f}, VertexColor(0xB8C2CC, 1), At(0, 0.38f, 0.09f));
  b.AddBox({0.035f, 0.17f, 0.03f}, VertexColor(0xDDE3E8, 1), At(0, 0.38f, 0.17f));
  return b.Build();
}

Mesh ProceduralMeshes::Character() {
  MeshBuilder b;
  // Body and head are built in one shared space and need no placing; the axe is moved to the hand
  // at +x and tipped forward.
  b.Append(CharacterBody());
  b.Append(CharacterHead());
  b.Append(Axe(), Turn(At(0.27f, 0.36f, 0.04f), 60, {1, 0, 0}));
  return b.Build();
}

Mesh ProceduralMeshes::Coin() {
  MeshBuilder b;
  // Stood on edge: the centre is one radius up, and starting at -0.035 centres the thickness on z
  // = 0.
  b.AddPrism(Prism(14, 0.3f, 0.3f, 0.07f, VertexColor(0xC9962B, 1), VertexColor(0xF2C14E, 1),
                   VertexColor(0xF2C14E, 1)),
             Turn(At(0, 0.3f, -0.035f), 90, {1, 0, 0}));
  return b.Build();
}

Mesh ProceduralMeshes::IconQuad() {
  MeshBuilder b;
  const glm::vec4 white = VertexColor(0xFFFFFF, 1);
  // This corner order makes the quad face -z.
  b.AddQuad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, white);
  return b.Build();
}

Mesh ProceduralMeshes::ZoneMarker(float innerRadius, float outerRadius, int segments) {
  MeshBuilder b;
  segments = std::max(segments, 3);
  const glm::vec4 white = VertexColor(0xFFFFFF, 1);
  // Slightly above the ground, so that the marker does not flicker against a floor at y = 0.
  const float y = 0.02f;
  auto at = [&](int i, float r) {
    float a = static_cast<float>(i) * glm::two_pi<float>() / static_cast<float>(segments);
    return glm::vec3(r * std::sin(a), y, r * std::cos(a));
  };
  for (int i = 0; i < segments; ++i) {
    b.AddQuad(at(i, innerRadius), at(i, outerRadius), at(i + 1, outerRadius), at(i + 1, innerRadius), white);
  }
  return b.Build();
}

Mesh ProceduralMeshes::Disc(float radius, int segments) {
  MeshBuilder b;
  // Fewer than 3 segments would enclose no area.
  segments = std::max(segments, 3);
  const glm::vec4 white = VertexColor(0xFFFFFF, 1);
  auto at = [&](int i) {
    float a = static_cast<float>(i) * glm::two_pi<float>() / static_cast<float>(segments);
    return glm::vec3(radius * std::sin(a), 0.02f, radius * std::cos(a));
  };
  for (int i = 0; i < segments; ++i) b.AddTriangle({0, 0.02f, 0}, at(i), at(i + 1), white);
  return b.Build();
}

Mesh ProceduralMeshes::Cube() {
  MeshBuilder b;
  // One unit across and centred on the origin, so an object's scale is its size; the white lets
  // the tint show as it is.
  b.AddBox({1, 1, 1}, VertexColor(0xFFFFFF, 1));
  return b.Build();
}

Mesh ProceduralMeshes::Sphere() {
  MeshBuilder b;
  b.AddSphere(0.5f, VertexColor(0xFFFFFF, 1), 1);
  return b.Build();
}

Mesh ProceduralMeshes::Plane() {
  MeshBuilder b;
  // The corner order makes the plane face up.
  b.AddQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, VertexColor(0xFFFFFF, 1));
  return b.Build();
}

}  // namespace engine
