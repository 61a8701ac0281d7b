/*
 * Keeps a skin's lock state in step with the save and switches its objects on and off. The state
 * in memory is what SkinLockState reports, so LoadSkinLockedState has to run first; the two
 * setters then write the save and the memory together.
 */
#include "game/player/PlayerSkin.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerSkinSO.h"
#include "game/world/GameDataManager.h"

namespace pellora {

const std::string& PlayerSkin::GetSkinID() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return playerSkinSo != nullptr ? playerSkinSo->SkinId : none;
}

void PlayerSkin::LoadSkinLockedState(const GameDataManager& gameDataManager) {
  if (playerSkinSo != nullptr && playerSkinSo->OwnedByDefault) {
    skinLockState = PlayerSkinLockState::Owned;
    return;
  }
  skinLockState = gameDataManager.GetSkinLockState(GetSkinID());
}

void PlayerSkin::UnlockSkin(GameDataManager& gameDataManager) {
  gameDataManager.SaveSkinLockState(GetSkinID(), PlayerSkinLockState::Unlocked);
  skinLockState = PlayerSkinLockState::Unlocked;
}

void PlayerSkin::OwnedSkin(GameDataManager& gameDataManager) {
  gameDataManager.SaveSkinLockState(GetSkinID(), PlayerSkinLockState::Owned);
  skinLockState = PlayerSkinLockState::Owned;
}

void PlayerSkin::ToggleSkin(bool state) {
  if (skinTransform != nullptr) skinTransform->SetActive(state);
  for (engine::GameObject* other : otherTransforms) {
    if (other != nullptr) other->SetActive(state);
  }
}

}  // namespace pellora
