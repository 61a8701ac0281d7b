/*
 * Shows the settings popup and passes its switches on to the haptic and sound managers. Open first
 * sets the toggles from the managers' present state and only then listens to them, so that filling
 * them in is not taken for a change by the player. Close stops listening, while the close button's
 * own handler lasts from Awake to OnDestroy. The joystick is off and the phase is PopupSettings
 * from Open until Close.
 */
#include "game/ui/PopupSettingsView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/app/FSMManager.h"
#include "game/player/VisualJoystick.h"
#include "game/world/IGameAdsManager.h"
#include "game/device/HapticManager.h"
#include "game/sound/SoundManager.h"

namespace pellora {

void PopupSettingsView::Inject(const engine::di::Container& container) {
  hapticManager = &container.Resolve<HapticManager>();
  // The sound manager may be absent: the sound toggle then keeps its authored value and switching
  // it has no effect.
  soundManager = container.TryResolve<SoundManager>();
  gameAdsManager = &container.Resolve<IGameAdsManager>();
  fsmManager = &container.Resolve<FSMManager>();
}

void PopupSettingsView::Awake() {
  View<PopupSettingsView>::Awake();
  if (closeButton != nullptr) {
    engine::Ref<PopupSettingsView> self(this);
    closeToken = closeButton->onClick.Add([self] {
      if (PopupSettingsView* popup = self.Get()) popup->Close();
    });
  }
}

void PopupSettingsView::Open() {
  if (VisualJoystick* joystick = VisualJoystick::Instance()) joystick->Deactivate();
  if (fsmManager != nullptr) fsmManager->ChangePhase(GamePhase::PopupSettings);
  // A second Open while the popup is visible repeats only the joystick and phase changes; toggles
  // and handlers stay as they are.
  if (IsVisible()) return;
  if (vibrationsToggle != nullptr && hapticManager != nullptr) vibrationsToggle->SetIsOn(hapticManager->IsHapticOn());
  if (soundToggle != nullptr && soundManager != nullptr) soundToggle->SetIsOn(soundManager->IsSoundOn());
  if (privacyPolicyButton != nullptr) {
    // The privacy button appears only for players whose consent status concerns them; without an
    // ads manager it is hidden.
    const bool concerned = gameAdsManager != nullptr && gameAdsManager->GetGdprStatus() != GdprStatus::NOTCONCERNED;
    privacyPolicyButton->gameObject().SetActive(concerned);
  }
  Show();
  if (animator != nullptr) animator->SetBool(kOpen, true);
  // Handlers left from an earlier opening must go before new ones are added. Overwriting their
  // tokens would make them impossible to remove, and each switch would be handled twice.
  StopListening();
  engine::Ref<PopupSettingsView> self(this);
  if (vibrationsToggle != nullptr) {
    toggleToken = vibrationsToggle->onValueChanged.Add([self](bool on) {
      PopupSettingsView* popup = self.Get();
      if (popup == nullptr || popup->hapticManager == nullptr) return;
      if (on) {
        popup->hapticManager->EnableHaptic();
      } else {
        popup->hapticManager->DisableHaptic();
      }
    });
  }
  if (soundToggle != nullptr) {
    soundToken = soundToggle->onValueChanged.Add([self](bool on) {
      PopupSettingsView* popup = self.Get();
      if (popup == nullptr || popup->soundManager == nullptr) return;
      if (on) {
        popup->soundManager->EnableSound();
      } else {
        popup->soundManager->DisableSound();
      }
    });
  }
  if (privacyPolicyButton != nullptr) {
    privacyToken = privacyPolicyButton->onClick.Add([self] {
      PopupSettingsView* popup = self.Get();
      if (popup != nullptr && popup->gameAdsManager != nullptr) popup->gameAdsManager->AskGdprConsent();
    });
  }
}

void PopupSettingsView::Close() {
  StopListening();
  if (animator != nullptr) animator->SetBool(kOpen, false);
  Hide();
  if (VisualJoystick* joystick = VisualJoystick::Instance()) joystick->Activate();
  if (fsmManager != nullptr) fsmManager->ChangePhase(GamePhase::Game);
}

void PopupSettingsView::StopListening() {
  // A token of 0 means that nothing is registered. Resetting all three below makes a repeated call
  // harmless, as when Close is followed by OnDestroy.
  if (vibrationsToggle != nullptr && toggleToken != 0) vibrationsToggle->onValueChanged.Remove(toggleToken);
  if (privacyPolicyButton != nullptr && privacyToken != 0) privacyPolicyButton->onClick.Remove(privacyToken);
  if (soundToggle != nullptr && soundToken != 0) soundToggle->onValueChanged.Remove(soundToken);
  toggleToken = privacyToken = soundToken = 0;
}

void PopupSettingsView::OnDestroy() {
  // Needed for a popup destroyed while still open, when Close has not removed the handlers.
  StopListening();
  if (closeButton != nullptr && closeToken != 0) closeButton->onClick.Remove(closeToken);
  View<PopupSettingsView>::OnDestroy();
}

}  // namespace pellora
