/*
 * Shows a pickup's offer and trades a press of its button for a rewarded ad. The panel grants
 * nothing itself: it raises OnAdsRequest before the ad and OnTake when the reward arrives, and the
 * pickup acts on both. Configure fills in the kind and texts, while Show and Hide switch the
 * canvas and the animator together.
 */
#include "game/powerups/PowerupObjectUI.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/powerups/PowerupManager.h"
#include "game/world/IGameAdsManager.h"

namespace pellora {

void PowerupObjectUI::Inject(const engine::di::Container& container) {
  _gameAdsManager = &container.Resolve<IGameAdsManager>();
}

void PowerupObjectUI::Awake() {
  _openAnimatorParameterId = engine::Animator::StringToHash("Open");
  _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  BindButton();
  _availabilityToken = _gameAdsManager->OnRewardedAvailable.Add([this](bool available) { SetRewardedAvailable(available); });
  // The event reports later changes, so the current state is read once here.
  SetRewardedAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  // Closed until its pickup opens it.
  if (canvas != nullptr) canvas->gameObject().SetActive(false);
}

void PowerupObjectUI::OnDestroy() {
  if (_availabilityToken != 0) _gameAdsManager->OnRewardedAvailable.Remove(_availabilityToken);
  _availabilityToken = 0;
}

void PowerupObjectUI::BindButton() {
  if (buttonRewarded == nullptr) return;
  // Clearing first leaves exactly one listener however often this is called. It also drops
  // handlers that others put on this button.
  buttonRewarded->onClick.Clear();
  buttonRewarded->onClick.Add([this] { OnButtonRewardedClick(); });
}

void PowerupObjectUI::Configure(int minutes, PowerupType powerupType) {
  _powerupType = powerupType;
  if (_timerTxt != nullptr) _timerTxt->SetText(fmt::format("{} min", minutes));
  if (_titleTxt != nullptr) _titleTxt->SetText(PowerupManager::GetPowerupName(powerupType));
}

void PowerupObjectUI::Show() {
  // Read again on opening, so the look matches the ad's state at that moment.
  SetRewardedAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  _open = true;
  if (canvas != nullptr) canvas->gameObject().SetActive(true);
  if (_animator != nullptr) _animator->SetBool(_openAnimatorParameterId, true);
}

void PowerupObjectUI::Hide() {
  _open = false;
  // The animator is told before its canvas is switched off, the reverse of the order in Show.
  if (_animator != nullptr) _animator->SetBool(_openAnimatorParameterId, false);
  if (canvas != nullptr) canvas->gameObject().SetActive(false);
}

void PowerupObjectUI::SetRewardedAvailable(bool isAvailable) {
  _available = isAvailable;
  if (m_AvailableLook != nullptr) m_AvailableLook->SetActive(isAvailable);
  if (m_UnavailableLook != nullptr) m_UnavailableLook->SetActive(!isAvailable);
}

void PowerupObjectUI::OnButtonRewardedClick() {
  // A second press during the attempt finds no listener: one ad per press.
  if (buttonRewarded != nullptr) buttonRewarded->onClick.Clear();
  if (_waitingForAd) return;
  _waitingForAd = true;
  // Raised before the ad is requested, so the pickup's despawn timer is stopped before the ad can
  // take up time.
  OnAdsRequest.Invoke();
  // The pickup and its panel may be destroyed while the ad runs, so both callbacks hold a weak
  // reference and check it.
  engine::Ref<PowerupObjectUI> self(this);
  // Copied now, so the reward is for the kind that was offered at the press.
  const PowerupType kind = _powerupType;
  _gameAdsManager->ShowRewarded(
      Placement(kind),
      [self](bool /*shown*/) {
        PowerupObjectUI* panel = self.Get();
        if (panel == nullptr) return;  // the pickup is gone: nothing to close
        // Runs whether or not the ad was shown: the panel closes and the button gets its listener
        // back, ready for another try.
        panel->_waitingForAd = false;
        panel->Hide();
        panel->BindButton();
      },
      [self, kind] {
        // Leads to PowerupObject::OnTake, which adds the time and starts the despawn.
        if (PowerupObjectUI* panel = self.Get()) panel->OnTake.Invoke(kind);
      });
}

}  // namespace pellora
