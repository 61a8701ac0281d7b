// The pictures of the skins in the drawer, painted by the program: the character's head under the skin's
// hat over its outfit's colour, and the same on a golden ring for the worn skin.
#pragma once

#include <vector>

namespace engine {
class SpriteRegistry;
}

namespace pellora {

class PlayerSkinSO;

class SkinIcons {
 public:
  // Registers each skin's owned, unlocked, full-size and selected pictures under their authored names.
  static void Register(engine::SpriteRegistry& sprites, const std::vector<PlayerSkinSO*>& skins);
};

}  // namespace pellora
