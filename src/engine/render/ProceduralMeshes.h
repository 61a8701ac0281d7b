// The low-poly shapes the world is drawn with, generated in code: hex tiles, trees, rocks, crops, buildings,
// stations, track, trains, the character and its axe, coins, icons and zone markers. One unit is a metre;
// shapes stand on y = 0 and face +z. Colours are the shapes' own; parts whose vertex alpha is 1 take the
// renderer's tint (see Vertex), so one mesh serves every biome or skin.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

struct HexPrismOptions {
  float radius = 1.0f;  // centre to corner
  float height = 1.0f;  // the top is at y = 0, the prism reaches down to y = -height
  // Pointy: a corner points along +z (the game's grid); flat: an edge faces +z.
  bool pointyTop = true;
  // Width of the chamfer around the top edge; 0 for a sharp edge.
  float bevel = 0.06f;
  glm::vec4 topColor{1, 1, 1, 1};
  glm::vec4 sideColor{0.62f, 0.62f, 0.62f, 1};
};

class ProceduralMeshes {
 public:
  // Top fan of 6 triangles, a chamfer ring of 6 quads (when bevelled) and 6 side quads; no bottom, which is
  // never seen.
  static Mesh HexPrism(const HexPrismOptions& options = {});

  static Mesh ConiferTree(int tiers = 3, float height = 2.4f, std::uint32_t seed = 1);
  static Mesh RoundTree(float height = 2.0f, std::uint32_t seed = 1);
  static Mesh Rock(float size = 0.8f, std::uint32_t seed = 1);
  static Mesh Crop(std::uint32_t seed = 1);
  static Mesh Building();
  static Mesh Station();
  // Two rails on sleepers along z, centred, `length` long.
  static Mesh TrackPiece(float length = 1.0f);
  static Mesh Locomotive();
  static Mesh Wagon();

  // The character is about 1.1 m tall. The body carries the shirt (tinted), the head the skin.
  static Mesh CharacterBody();
  static Mesh CharacterOutfit();
  static Mesh CharacterHead();
  // Origin at the grip, handle along +y, blade toward +z.
  static Mesh Axe();
  // Body, head and axe in one mesh, for crowds and previews.
  static Mesh Character();

  // Standing on its rim, faces along z.
  static Mesh Coin();
  // A unit quad in the xy plane facing -z: toward a camera looking along +z.
  static Mesh IconQuad();
  // A flat ring on the ground (just above y = 0, facing up).
  static Mesh ZoneMarker(float innerRadius = 0.82f, float outerRadius = 1.0f, int segments = 32);
  static Mesh Disc(float radius = 1.0f, int segments = 32);

  // Unit shapes, white and fully tinted.
  static Mesh Cube();
  static Mesh Sphere();
  static Mesh Plane();  // 1 x 1 on the xz plane, facing up
};

}  // namespace engine
