// Landmarks that quests show when they are done: a wooden footbridge over the seam between two tiles and a
// stone beacon with its fire. Same conventions as ProceduralMeshes: metres, standing on y = 0, the front
// facing +z, vertex colours of their own.
#pragma once

#include "engine/render/Mesh.h"

namespace engine {

class LandmarkMeshes {
 public:
  // A plank deck 7 m long (along z) and 3 m wide on two trestles, with a rail on each side.
  static Mesh Bridge();
  // A tapering stone column about 4.5 m tall carrying a brazier and its flame.
  static Mesh Beacon();
};

}  // namespace engine
