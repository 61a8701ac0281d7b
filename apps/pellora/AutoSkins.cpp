/*
 * Makes the player try on each owned skin once by pressing the real interface buttons. One tick
 * does at most one step, so opening the drawer and choosing the slot take separate ticks, with any
 * transition waited out between them. The set of tried skin ids carries the progress and grows as
 * skins are worn or pressed.
 */
#include "AutoSkins.h"

#include "BotTime.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/player/PlayerSkinManager.h"
#include "game/ui/ButtonSkinSlot.h"
#include "game/ui/ButtonSkinView.h"
#include "game/ui/PopupSkinView.h"

namespace pellora::app {

namespace {

// Goes through the pointer input at the centre of the button's screen rectangle, not through the
// button's handler, so the interface decides what receives the press.
void Press(engine::UiInput& ui, const engine::Button& button) {
  const auto* rect = button.GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  const glm::vec2 at = rect->screenRect().center();
  const BotTime::GameWork press;
  ui.PointerDown(at);
  ui.PointerUp(at);
}

}  // namespace

void AutoSkins::Tick(engine::UiInput& ui) {
  PlayerSkinManager* skins = PlayerSkinManager::Find();
  ButtonSkinView* button = ButtonSkinView::Instance();
  PopupSkinView* drawer = PopupSkinView::Instance();
  if (skins == nullptr || button == nullptr || drawer == nullptr || button->buttonSkin == nullptr) return;
  // A skin that is already worn needs no press, however it was put on.
  if (skins->CurrentSkin() != nullptr) tried.insert(skins->CurrentSkin()->GetSkinID());
  std::string wanted;
  for (const PlayerSkin& skin : skins->GetAllPlayerSkins()) {
    // The loop runs on after a match, so the last owned and untried skin in the list wins.
    if (skin.SkinLockState() == PlayerSkinLockState::Owned && tried.count(skin.GetSkinID()) == 0) wanted = skin.GetSkinID();
  }
  if (wanted.empty() || !button->IsVisible() || button->InTransition()) return;
  if (!drawer->IsVisible()) {
    Press(ui, *button->buttonSkin);
    return;
  }
  if (drawer->InTransition()) return;
  std::vector<ButtonSkinSlot*> slots;
  drawer->gameObject().GetComponentsInChildren(slots);
  for (ButtonSkinSlot* slot : slots) {
    if (slot->SkinId() != wanted || slot->button == nullptr) continue;
    Press(ui, *slot->button);
    // Recorded at the press itself, so the slot is not pressed again on the next tick even if the
    // skin has not changed by then.
    tried.insert(wanted);
    return;
  }
}

}  // namespace pellora::app
