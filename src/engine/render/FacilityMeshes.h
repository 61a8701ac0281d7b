// The low-poly buildings and props of the facilities: a sawmill, a forge workshop, a market stall, plain
// and magic loot sacks, a crate to carry and the stone plinth it is delivered to. Same conventions as
// ProceduralMeshes: metres, standing on y = 0, the front facing +z, vertex colours of their own.
#pragma once

#include "engine/render/Mesh.h"

namespace engine {

class FacilityMeshes {
 public:
  // An open shed with a saw table and a log pile; about 3 m wide.
  static Mesh Sawmill();
  // A stone forge with a chimney and an anvil in front; about 3 m wide.
  static Mesh Workshop();
  // A market stall with a striped awning; about 2.6 m wide.
  static Mesh Market();
  // A tied sack, about 0.9 m tall; the magic one is purple with a gold band and a star.
  static Mesh LootBag();
  static Mesh MagicLootBag();
  // A wooden crate about 0.6 m on a side, centred on the origin's column.
  static Mesh Crate();
  // A low round stone plinth, 1.6 m across.
  static Mesh Plinth();
};

}  // namespace engine
