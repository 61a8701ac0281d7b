#include "game/ui/ButtonSettingsView.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/FSMManager.h"
#include "game/ui/PopupSettingsView.h"

namespace pellora {

void ButtonSettingsView::Inject(const engine::di::Container& container) {
  fsmManager = &container.Resolve<FSMManager>();
}

void ButtonSettingsView::Start() {
  if (popupSettingsView == nullptr) popupSettingsView = PopupSettingsView::Instance();
  engine::Ref<ButtonSettingsView> self(this);
  if (fsmManager != nullptr) {
    phaseToken = fsmManager->onGamePhaseChanged.Add([self](GamePhase, GamePhase next) {
      ButtonSettingsView* view = self.Get();
      if (view == nullptr) return;
      if (next != GamePhase::Game) {
        view->Hide();
      } else if (!view->IsVisible()) {
        view->Show();
      }
    });
  }
  if (buttonSettings != nullptr) {
    clickToken = buttonSettings->onClick.Add([self] {
      if (ButtonSettingsView* view = self.Get()) view->OnPressed();
    });
  }
  if (popupSettingsView != nullptr) {
    hideToken = popupSettingsView->OnHide.Add([self] {
      ButtonSettingsView* view = self.Get();
      if (view != nullptr && view->buttonSettings != nullptr) view->buttonSettings->SetInteractable(true);
    });
  }
  Show();
}

void ButtonSettingsView::OnPressed() {
  if (buttonSettings != nullptr) buttonSettings->SetInteractable(false);
  if (popupSettingsView != nullptr) popupSettingsView->Open();
}

void ButtonSettingsView::OnDestroy() {
  if (fsmManager != nullptr) fsmManager->onGamePhaseChanged.Remove(phaseToken);
  if (buttonSettings != nullptr) buttonSettings->onClick.Remove(clickToken);
  if (popupSettingsView != nullptr) popupSettingsView->OnHide.Remove(hideToken);
  View<ButtonSettingsView>::OnDestroy();
}

}  // namespace pellora
