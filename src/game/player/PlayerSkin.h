// A skin in the character's list: its asset, the model shown while it is worn (and further objects shown
// with it), and whether the player has it. Lock states are saved in the global store by the skin's id.
#pragma once

#include <string>
#include <vector>

#include "game/save/PlayerSkinLockState.h"

namespace engine {
class GameObject;
}

namespace pellora {

class GameDataManager;
class PlayerSkinSO;

class PlayerSkin {
 public:
  using PlayerSkinLockState = pellora::PlayerSkinLockState;

  // Authored.
  PlayerSkinSO* playerSkinSo = nullptr;
  engine::GameObject* skinTransform = nullptr;
  std::vector<engine::GameObject*> otherTransforms;

  PlayerSkinSO* PlayerSkinSo() const { return playerSkinSo; }
  PlayerSkinLockState SkinLockState() const { return skinLockState; }
  // Empty without an asset.
  const std::string& GetSkinID() const;

  // Owned by default, or as saved (Locked when nothing is saved).
  void LoadSkinLockedState(const GameDataManager& gameDataManager);
  void UnlockSkin(GameDataManager& gameDataManager);
  void OwnedSkin(GameDataManager& gameDataManager);
  // Shows or hides the model and the objects that go with it.
  void ToggleSkin(bool state);

 private:
  PlayerSkinLockState skinLockState = PlayerSkinLockState::Locked;
};

}  // namespace pellora
