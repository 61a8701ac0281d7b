#include "game/ui/ButtonSkinView.h"

#include "engine/ui/Button.h"
#include "game/app/FSMManager.h"
#include "game/player/PlayerSkinManager.h"
#include "game/ui/PopupSkinView.h"

namespace pellora {

void ButtonSkinView::Inject(const engine::di::Container& container) {
  fsmManager = &container.Resolve<FSMManager>();
}

void ButtonSkinView::Start() {
  skinManager = PlayerSkinManager::Find();
  engine::Ref<ButtonSkinView> self(this);
  if (fsmManager != nullptr) {
    phaseToken = fsmManager->onGamePhaseChanged.Add([self](GamePhase, GamePhase next) {
      ButtonSkinView* view = self.Get();
      if (view == nullptr) return;
      if (next != GamePhase::Game) {
        view->Hide();
      } else if (view->EnoughSkins()) {
        view->ShowOnce();
      }
    });
  }
  if (buttonSkin != nullptr) {
    clickToken = buttonSkin->onClick.Add([] {
      if (PopupSkinView* popup = PopupSkinView::Instance()) popup->Toggle();
    });
  }
  ownedToken = PlayerSkinManager::OnSkinOwnedEvent.Add([self] {
    if (ButtonSkinView* view = self.Get()) view->Refresh();
  });
  Refresh();
}

void ButtonSkinView::OnDestroy() {
  if (fsmManager != nullptr) fsmManager->onGamePhaseChanged.Remove(phaseToken);
  if (buttonSkin != nullptr) buttonSkin->onClick.Remove(clickToken);
  PlayerSkinManager::OnSkinOwnedEvent.Remove(ownedToken);
  View<ButtonSkinView>::OnDestroy();
}

bool ButtonSkinView::EnoughSkins() const {
  return skinManager != nullptr && skinManager->UnlockedSkinCount() >= kSkinsToShow;
}

void ButtonSkinView::ShowOnce() {
  if (!IsVisible()) Show();
}

void ButtonSkinView::Refresh() {
  if (EnoughSkins()) {
    ShowOnce();
  } else {
    Hide();
  }
}

}  // namespace pellora
