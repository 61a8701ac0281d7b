// One world: its identifier (which names its save file World_<id>) and the map template it lays out.
#pragma once

#include <cstdint>

#include "engine/content/DataAsset.h"
#include "engine/core/ObjectTemplate.h"

namespace pellora {

class WorldData : public engine::DataAsset {
 public:
  std::int32_t ID() const { return id; }
  const engine::ObjectTemplate* Map() const { return map; }

  // Authored.
  std::int32_t id = 0;
  const engine::ObjectTemplate* map = nullptr;
};

}  // namespace pellora
