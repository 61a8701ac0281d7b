/*
 * Offers an ad reward and passes clicks on to its owner. Configure stores the reward that OnClick
 * later carries; Show and Hide swap animations, and SetAvailable swaps looks, each without
 * touching the other's state. While enabled, the button is also listed for code that searches for
 * offers.
 */
#include "game/facilities/RewardedButtonUI.h"

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"

namespace pellora {

void RewardedButtonUI::Awake() {
  if (button != nullptr) clickToken = button->onClick.Add([this] { OnClick.Invoke(reward); });
  if (fxAnimHide != nullptr) fxAnimHide->Sample(1.0f);
  // Starts in the look for no ad, until the owner reports that one is loaded.
  SetAvailable(false);
}

// Kept in the runtime's list of enabled RewardedButtonUI, so that whoever looks for the offers on screen
// need not walk the world.
void RewardedButtonUI::OnEnable() { engine::EnabledComponents<RewardedButtonUI>::Add(*this); }
void RewardedButtonUI::OnDisable() { engine::EnabledComponents<RewardedButtonUI>::Remove(*this); }

void RewardedButtonUI::OnDestroy() {
  if (button != nullptr) button->onClick.Remove(clickToken);
}

void RewardedButtonUI::Configure(const CurrencyAmount& value) {
  // Stored before the label check, so that a button without a label still raises OnClick with the
  // right reward.
  reward = value;
  if (labelAmount == nullptr) return;
  const std::string icon = reward.Currency() != nullptr ? reward.Currency()->GetTagIconCurved() : "";
  labelAmount->SetText(NumberAbbreviationExtensions::Abbreviate(reward.Amount()) + icon);
}

void RewardedButtonUI::Show() {
  shown = true;
  if (fxAnimHide != nullptr) fxAnimHide->Stop();
  if (fxAnimShow != nullptr) fxAnimShow->Play();
}

void RewardedButtonUI::Hide() {
  shown = false;
  if (fxAnimShow != nullptr) fxAnimShow->Stop();
  if (fxAnimHide != nullptr) fxAnimHide->Play();
}

// Changes the looks and the flag, not the button's clicks: OnClick can be raised while no ad is
// ready.
void RewardedButtonUI::SetAvailable(bool isAvailable) {
  available = isAvailable;
  if (enabledLook != nullptr) enabledLook->SetActive(isAvailable);
  if (disabledLook != nullptr) disabledLook->SetActive(!isAvailable);
}

}  // namespace pellora
