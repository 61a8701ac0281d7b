// One skin of the character, as authored: its name shown to the player, the id saves use, whether every
// player owns it from the start, and the names of its pictures in the interface (the drawer's slots). The
// colours are what its pictures are painted in.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/content/DataAsset.h"

namespace pellora {

class PlayerSkinSO : public engine::DataAsset {
 public:
  std::string DisplayName;
  std::string SkinId;
  bool OwnedByDefault = false;
  std::string SkinIconPictoOwned;
  std::string SkinIconPictoUnlocked;
  std::string SkinIconFullSize;
  std::string SkinIconSelected;
  glm::vec4 outfitColor{0.3f, 0.64f, 0.85f, 1};
  glm::vec4 hatColor{0, 0, 0, 0};  // transparent: no hat
};

}  // namespace pellora
