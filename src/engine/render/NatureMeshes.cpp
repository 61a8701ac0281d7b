/*
 * Builds each plant from a few primitives in a MeshBuilder: prisms for stems, spheres for crowns
 * and AddFrond for leaves. Where a seed is taken, most variation comes from hashing it with a
 * different multiplier per property plus the part's index, so a seed repeats its plant while
 * angle, length and height vary separately. Neighbouring shapes often overlap, which hides the
 * seams between them.
 */
#include "engine/render/NatureMeshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPlacing.h"

namespace engine {
namespace {

using namespace placing;

// A leaf from `base` along the heading `yaw` (degrees, 0 = +z), rising to `rise` at its middle and
// dropping to `droop` below the base at its tip: two quads either side of a bent midrib, seen from both
// sides.
void AddFrond(MeshBuilder& b, const glm::vec3& base, float yaw, float length, float width, float rise,
              float droop, const glm::vec4& color) {
  const float a = glm::radians(yaw);
  const glm::vec3 along{std::sin(a), 0, std::cos(a)};
  const glm::vec3 side{along.z, 0, -along.x};
  const glm::vec3 mid = base + along * (length * 0.5f) + glm::vec3(0, rise, 0);
  // A negative droop lifts the tip above the base, as Fern, Reeds and LilyPad use it.
  const glm::vec3 tip = base + along * length - glm::vec3(0, droop, 0);
  // The edges hang 0.15 of the width under the middle: a palm frond 0.42 wide that rises 0.18 has
  // them 0.18 - 0.063 = 0.117 above its base.
  const glm::vec3 left = mid + side * (width * 0.5f) - glm::vec3(0, width * 0.15f, 0);
  const glm::vec3 right = mid - side * (width * 0.5f) - glm::vec3(0, width * 0.15f, 0);
  const glm::vec4 dark = Shade(color, 0.8f);
  // The same four corners are added in opposite order, so one face looks up in the full colour and
  // the other down in the darker one.
  b.AddQuad(base, right, tip, left, color);
  b.AddQuad(base, left, tip, right, dark);
}

// An upright cylinder of `sides` from y0 to y1.
void AddStalk(MeshBuilder& b, const glm::mat4& place, float radius, float height, const glm::vec4& color,
              int sides = 6) {
  const glm::vec4 ends = Shade(color, 1.15f);
  b.AddPrism(Prism(sides, radius, radius * 0.92f, height, color, ends, ends), place);
}

}  // namespace

Mesh NatureMeshes::Palm(std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 bark = VertexColor(0x9B7650);
  const glm::vec4 ring = VertexColor(0x7C5A3A);
  // The 1 gives the leaves the tint mask; bark and ring go without it and keep their own colours.
  const glm::vec4 leaves = VertexColor(0x5DB14A, 1);
  // The trunk leans: segments stacked along a gentle curve.
  const int segments = 6;
  const float height = 2.3f;
  const float lean = 0.35f + 0.2f * HashToUnit(seed * 13U);
  glm::vec3 top{0};
  for (int i = 0; i < segments; ++i) {
    const float t0 = static_cast<float>(i) / segments;
    const float t1 = static_cast<float>(i + 1) / segments;
    // The offset grows with the square of the height, so the trunk starts nearly upright and bends
    // more towards the top: with lean 0.35 the first segment tilts about 1.5 degrees and the last
    // about 15.6.
    const glm::vec3 p0{lean * t0 * t0, height * t0, 0};
    const glm::vec3 p1{lean * t1 * t1, height * t1, 0};
    const float angle = glm::degrees(std::atan2(p1.x - p0.x, p1.y - p0.y));
    const float r = 0.1f - 0.025f * t0;
    // The negative turn about z leans the segment towards +x, and the extra 0.02 of length pushes
    // it into the next one to close the bend.
    AddStalk(b, Turn(At(p0.x, p0.y, p0.z), -angle, {0, 0, 1}), r, glm::length(p1 - p0) + 0.02f,
             i % 2 == 0 ? bark : ring, 6);
    top = p1;
  }
  // Coconuts under the crown, fronds all round.
  for (int i = 0; i < 3; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 3.0f;
    b.AddSphere(0.08f, VertexColor(0x6B4A2B), 0, 0.1f, seed + static_cast<std::uint32_t>(i),
                At(top.x + 0.1f * std::cos(a), top.y - 0.1f, 0.1f * std::sin(a)));
  }
  const int fronds = 7;
  for (int i = 0; i < fronds; ++i) {
    // Seven fronds stand about 51 degrees apart, so a shift of up to 25 degrees never lets one
    // pass its neighbour.
    const float yaw = 360.0f * static_cast<float>(i) / fronds + 25.0f * HashToUnit(seed * 31U + i);
    const float length = 1.1f + 0.25f * HashToUnit(seed * 17U + i);
    AddFrond(b, top, yaw, length, 0.42f, 0.18f, 0.45f, i % 2 == 0 ? leaves : Shade(leaves, 0.9f));
  }
  b.DarkenBase(0, 0.5f, 0.4f);
  return b.Build();
}

Mesh NatureMeshes::Fern(std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 leaves = VertexColor(0x3F8F3A, 1);
  const int fronds = 8;
  for (int i = 0; i < fronds; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / fronds + 20.0f * HashToUnit(seed * 7U + i);
    const float length = 0.5f + 0.12f * HashToUnit(seed * 11U + i);
    AddFrond(b, {0, 0.05f, 0}, yaw, length, 0.2f, 0.32f, -0.02f,
             glm::mix(leaves, VertexColor(0x6CBF4F, 1), HashToUnit(seed * 5U + i)));
  }
  b.DarkenBase(0, 0.2f, 0.35f);
  return b.Build();
}

Mesh NatureMeshes::Bamboo(std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 stalkColor = VertexColor(0x8CC63F, 1);
  const glm::vec4 joint = VertexColor(0x5E8E2A, 1);
  const glm::vec4 leaves = VertexColor(0x4FA53A, 1);
  constexpr int kStalks = 5;
  for (int s = 0; s < kStalks; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / kStalks + HashToUnit(seed * 3U + s);
    const float spread = s == 0 ? 0.0f : 0.32f;
    const float x = spread * std::cos(a);
    const float z = spread * std::sin(a);
    const float height = 1.9f + 0.6f * HashToUnit(seed * 29U + s);
    const float tilt = (HashToUnit(seed * 41U + s) - 0.5f) * 10.0f;
    // The axis lies flat and square to the direction from the centre, so a positive tilt leans the
    // stalk outwards and a negative one inwards, by at most 5 degrees for a hash between 0 and 1.
    const glm::mat4 base = Turn(At(x, 0, z), tilt, {std::sin(a), 0, -std::cos(a)});
    // Segments with a darker ring at every joint.
    const int joints = 4;
    const float segment = height / joints;
    for (int j = 0; j < joints; ++j) {
      // Multiplying after base measures along the tilted stalk, so the segments stay in line.
      const glm::mat4 at = base * At(0, segment * static_cast<float>(j), 0);
      // The stalk gives up 0.05 that the ring then fills, so both together make up one segment.
      AddStalk(b, at, 0.075f, segment - 0.05f, Shade(stalkColor, 1.0f - 0.05f * j), 6);
      AddStalk(b, at * At(0, segment - 0.05f, 0), 0.09f, 0.05f, joint, 6);
    }
    // A few leaves at the top, pointing outwards.
    const glm::vec3 top = glm::vec3(base * glm::vec4(0, height, 0, 1));
    for (int l = 0; l < 3; ++l) {
      const float yaw = glm::degrees(a) + 120.0f * static_cast<float>(l) + 30.0f * HashToUnit(seed * 53U + s * 7U + l);
      AddFrond(b, top - glm::vec3(0, 0.15f * l, 0), yaw, 0.5f, 0.14f, 0.06f, 0.15f, leaves);
    }
  }
  b.DarkenBase(0, 0.5f, 0.35f);
  return b.Build();
}

Mesh NatureMeshes::JungleTree(std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 bark = VertexColor(0x6E5236);
  const glm::vec4 leaves = VertexColor(0x2F8A45, 1);
  b.AddPrism(Prism(7, 0.17f, 0.11f, 1.8f, bark, bark, bark));
  // Buttress roots.
  for (int i = 0; i < 4; ++i) {
    const float yaw = 90.0f * static_cast<float>(i) + 20.0f * HashToUnit(seed * 19U + i);
    const float a = glm::radians(yaw);
    const glm::vec3 out{std::sin(a), 0, std::cos(a)};
    const glm::vec3 side{out.z, 0, -out.x};
    const glm::vec3 foot = out * 0.45f;
    const glm::vec3 up{0, 0.55f, 0};
    // Two triangles with opposite winding make a fin seen from either side; their tops stand 0.02
    // apart. The fin reaches 0.45 from the axis, well beyond the trunk's 0.17, and climbs to 0.55.
    b.AddTriangle(foot, up + side * 0.01f, glm::vec3(0), Shade(bark, 0.9f));
    b.AddTriangle(glm::vec3(0), up - side * 0.01f, foot, Shade(bark, 0.8f));
  }
  // A wide, layered crown: a flattened main mass and smaller lobes round it.
  b.AddSphere(0.95f, leaves, 1, 0.14f, seed, Scaled(At(0, 2.05f, 0), {1.25f, 0.55f, 1.25f}));
  // Lobes are centred 0.8 out and spread about 0.6, so they reach roughly 1.4 where the main mass
  // ends near 1.19.
  for (int i = 0; i < 3; ++i) {
    const float a = glm::two_pi<float>() * (static_cast<float>(i) / 3.0f + 0.2f * HashToUnit(seed * 23U + i));
    b.AddSphere(0.55f, Shade(leaves, 1.1f), 0, 0.12f, seed + 9U + i,
                Scaled(At(0.8f * std::cos(a), 1.85f, 0.8f * std::sin(a)), {1.1f, 0.6f, 1.1f}));
  }
  b.AddSphere(0.5f, Shade(leaves, 1.2f), 0, 0.1f, seed + 3U, Scaled(At(0.1f, 2.5f, -0.1f), {1.0f, 0.55f, 1.0f}));
  b.DarkenBase(0, 0.6f, 0.45f);
  return b.Build();
}

Mesh NatureMeshes::Reeds(std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 stem = VertexColor(0x7FA05A, 1);
  const glm::vec4 head = VertexColor(0x7A4E2D);
  for (int i = 0; i < 7; ++i) {
    const float a = glm::two_pi<float>() * HashToUnit(seed * 37U + i);
    const float r = 0.18f * HashToUnit(seed * 43U + i);
    const float height = 0.75f + 0.35f * HashToUnit(seed * 47U + i);
    const float tilt = (HashToUnit(seed * 59U + i) - 0.5f) * 16.0f;
    const glm::mat4 base = Turn(At(r * std::cos(a), 0, r * std::sin(a)), tilt, {std::sin(a), 0, -std::cos(a)});
    AddStalk(b, base, 0.02f, height, stem, 4);
    if (i % 2 == 0) {
      // The head starts 0.25 below the tip and is 0.2 long, leaving 0.05 of stem above it.
      b.AddPrism(Prism(6, 0.05f, 0.05f, 0.2f, head, head, head), base * At(0, height - 0.25f, 0));
    }
  }
  // Blades at the foot.
  for (int i = 0; i < 4; ++i) {
    AddFrond(b, {0, 0.02f, 0}, 90.0f * i + 40.0f * HashToUnit(seed * 61U + i), 0.45f, 0.08f, 0.3f, -0.15f,
             Shade(stem, 0.9f));
  }
  return b.Build();
}

Mesh NatureMeshes::Toadstool() {
  MeshBuilder b;
  const glm::vec4 stem = VertexColor(0xF1E8D2);
  const glm::vec4 cap = VertexColor(0xD8402F, 1);
  const glm::vec4 spot = VertexColor(0xFFF8EE);
  // All widths follow from capRadius, so both mushrooms keep the same proportions of cap; only the
  // stem's height is chosen freely.
  auto mushroom = [&](float x, float z, float height, float capRadius) {
    b.AddPrism(Prism(8, capRadius * 0.32f, capRadius * 0.24f, height, stem, stem, stem), At(x, 0, z));
    b.AddPrism(Prism(10, capRadius, capRadius * 0.35f, capRadius * 0.55f, cap, Shade(cap, 1.1f), VertexColor(0xE9DCC0)),
               At(x, height, z));
    // At 0.3 of the radius up, the cap has narrowed to about 0.65 of it, so spots centred at 0.62
    // sit about half sunk in its surface.
    for (int i = 0; i < 5; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
      b.AddSphere(capRadius * 0.12f, spot, 0, 0, 3U + i,
                  At(x + capRadius * 0.62f * std::cos(a), height + capRadius * 0.3f, z + capRadius * 0.62f * std::sin(a)));
    }
  };
  mushroom(0, 0, 0.42f, 0.3f);
  // It stands about 0.37 from the big one and tops out near 0.31, so its cap fits beneath the big
  // cap's rim at 0.42.
  mushroom(0.32f, 0.18f, 0.22f, 0.16f);
  b.DarkenBase(0, 0.15f, 0.3f);
  return b.Build();
}

Mesh NatureMeshes::LilyPad(std::uint32_t seed) {
  MeshBuilder b;
  const glm::vec4 leaf = VertexColor(0x5FB86A, 1);
  const glm::vec4 water = VertexColor(0x4FA3CF);
  // A shallow pool under the leaf, then the leaf: a fan of triangles that leaves out a notch.
  const int segments = 16;
  // The layers lie at different heights, pool 0.03, small leaf 0.06 and large leaf 0.065 to 0.07,
  // so that no two share a plane and flicker.
  for (int i = 0; i < segments; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / segments;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / segments;
    b.AddTriangle({0, 0.03f, 0}, {0.75f * std::sin(a1), 0.03f, 0.75f * std::cos(a1)},
                  {0.75f * std::sin(a0), 0.03f, 0.75f * std::cos(a0)}, water);
    if (i == 0) continue;  // the notch
    b.AddTriangle({0, 0.07f, 0}, {0.45f * std::sin(a1), 0.065f, 0.45f * std::cos(a1)},
                  {0.45f * std::sin(a0), 0.065f, 0.45f * std::cos(a0)}, i % 2 == 0 ? leaf : Shade(leaf, 0.92f));
  }
  // A small leaf beside it, and the flower: pink petals round a yellow heart.
  const float side = HashToUnit(seed * 71U) > 0.5f ? 1.0f : -1.0f;
  for (int i = 0; i < 10; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / 10.0f;
    const glm::vec3 c{side * 0.45f, 0.06f, -0.3f};
    b.AddTriangle(c, c + glm::vec3(0.22f * std::sin(a1), 0, 0.22f * std::cos(a1)),
                  c + glm::vec3(0.22f * std::sin(a0), 0, 0.22f * std::cos(a0)), Shade(leaf, 1.1f));
  }
  const glm::vec4 petal = VertexColor(0xF2A3C4);
  // AddFrond serves for petals: the negative droop turns their tips up to 0.16, round the heart at
  // 0.13.
  for (int i = 0; i < 6; ++i) {
    const float yaw = 60.0f * static_cast<float>(i);
    AddFrond(b, {0.05f, 0.09f, 0.05f}, yaw, 0.16f, 0.09f, 0.06f, -0.07f, petal);
  }
  b.AddSphere(0.04f, VertexColor(0xF4D03F), 0, 0, 5U, At(0.05f, 0.13f, 0.05f));
  return b.Build();
}

}  // namespace engine
