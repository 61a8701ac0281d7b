// Opens, from an editor-bound callback, the named next tiles of a tile's unlock data on chosen sides
// (the neighbour entries of those data are not consulted).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/EDirectionHexa.h"

namespace pellora {

class TileHexa;

class TileUnlockZoneUnlocker : public engine::Component {
 public:
  // Authored.
  TileHexa* tile = nullptr;
  std::vector<EDirectionHexa> directions;

  void Unlock(bool isInitializing);

  // "Unlock" runs Unlock(false).
  bool InvokeOperation(const std::string& name) override;
};

}  // namespace pellora
