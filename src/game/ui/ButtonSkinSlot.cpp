#include "game/ui/ButtonSkinSlot.h"

#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerSkinManager.h"
#include "game/player/PlayerSkinSO.h"
#include "game/ui/PopupSkinView.h"

namespace pellora {

void ButtonSkinSlot::SetUp(const std::string& id, PlayerSkinManager& skinManager, PopupSkinView& drawer) {
  skinId = id;
  manager = &skinManager;
  popup = &drawer;
  if (button == nullptr) button = GetComponent<engine::Button>();
  const PlayerSkin* skin = manager->GetSkinByID(skinId);
  if (pictoImg != nullptr && skin != nullptr && skin->PlayerSkinSo() != nullptr)
    pictoImg->sprite = skin->PlayerSkinSo()->SkinIconPictoOwned;
  engine::Ref<ButtonSkinSlot> self(this);
  if (button != nullptr) {
    clickToken = button->onClick.Add([self] {
      ButtonSkinSlot* slot = self.Get();
      if (slot == nullptr) return;
      if (slot->popup != nullptr) slot->popup->RestartCountdown();
      slot->Select();
    });
  }
  switchToken = PlayerSkinManager::OnSwitchSkin.Add([self](const PlayerSkin& worn) {
    ButtonSkinSlot* slot = self.Get();
    if (slot == nullptr) return;
    if (worn.GetSkinID() == slot->skinId) {
      slot->Focus();
    } else {
      slot->Unfocus();
    }
  });
  if (const PlayerSkin* worn = manager->CurrentSkin(); worn != nullptr && worn->GetSkinID() == skinId) Focus();
}

void ButtonSkinSlot::Select() {
  if (manager == nullptr) return;
  const PlayerSkin* skin = manager->GetSkinByID(skinId);
  if (skin == nullptr || skin->SkinLockState() != PlayerSkinLockState::Owned) return;
  manager->SwitchSkin(skinId);
  Focus();
}

void ButtonSkinSlot::Focus() {
  focused = true;
  engine::Transform& t = (button != nullptr ? button->transform() : transform());
  runtime().System<engine::TweenManager>().KillTarget(&t);
  engine::Tween::Scale(t, kFocusScale, kFocusSeconds);
  const PlayerSkin* skin = manager != nullptr ? manager->GetSkinByID(skinId) : nullptr;
  if (pictoImg != nullptr && skin != nullptr && skin->PlayerSkinSo() != nullptr)
    pictoImg->sprite = skin->PlayerSkinSo()->SkinIconSelected;
}

void ButtonSkinSlot::Unfocus() {
  focused = false;
  engine::Transform& t = (button != nullptr ? button->transform() : transform());
  runtime().System<engine::TweenManager>().KillTarget(&t);
  engine::Tween::Scale(t, 1.0f, kFocusSeconds);
  const PlayerSkin* skin = manager != nullptr ? manager->GetSkinByID(skinId) : nullptr;
  if (pictoImg != nullptr && skin != nullptr && skin->PlayerSkinSo() != nullptr)
    pictoImg->sprite = skin->PlayerSkinSo()->SkinIconPictoOwned;
}

void ButtonSkinSlot::OnDestroy() {
  if (button != nullptr && clickToken != 0) button->onClick.Remove(clickToken);
  PlayerSkinManager::OnSwitchSkin.Remove(switchToken);
}

}  // namespace pellora
