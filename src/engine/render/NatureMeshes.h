// The low-poly plants of the wetter biomes: palms, ferns, bamboo clumps, broad-crowned jungle trees,
// reeds, toadstools and lily pads. Same conventions as ProceduralMeshes: metres, standing on y = 0, vertex
// colours of their own; the leaves carry the tint mask, so that a renderer's colour shades them.
#pragma once

#include <cstdint>

#include "engine/render/Mesh.h"

namespace engine {

class NatureMeshes {
 public:
  // A leaning ringed trunk with a crown of drooping fronds and coconuts; about 2.6 m tall.
  static Mesh Palm(std::uint32_t seed = 1);
  // A low rosette of arching fronds, about 0.5 m tall and 1.1 m across.
  static Mesh Fern(std::uint32_t seed = 1);
  // A clump of jointed green stalks with leaves at the top; about 2.4 m tall.
  static Mesh Bamboo(std::uint32_t seed = 1);
  // A broad, flat-crowned tree on a straight trunk with buttress roots; about 2.6 m tall.
  static Mesh JungleTree(std::uint32_t seed = 1);
  // A tuft of thin reeds with brown heads, about 1.1 m tall.
  static Mesh Reeds(std::uint32_t seed = 1);
  // A red-capped, white-spotted toadstool beside a smaller one, about 0.7 m tall.
  static Mesh Toadstool();
  // A round floating leaf with a notch and a pink flower, 1 m across, a few centimetres high.
  static Mesh LilyPad(std::uint32_t seed = 1);
};

}  // namespace engine
