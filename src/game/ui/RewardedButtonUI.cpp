/*
 * Holds a reward, displays it and passes it on when pressed. Configure sets the reward, Show and
 * Hide switch between two opposing animations, and SetAvailable swaps the two looks. Shown and
 * available are separate states, and only the first decides whether Click raises OnClick.
 */
#include "game/ui/RewardedButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"

namespace pellora {

void RewardedButtonUI::Awake() {
  if (button != nullptr) clickToken_ = button->onClick.Add([this] { Click(); });
  // The canvas faces the main camera, as every label over the world does.
  if (canvas != nullptr && canvas->gameObject().GetComponent<engine::Billboard>() == nullptr) {
    // An authored Billboard is kept; one is added only where none exists.
    canvas->gameObject().AddComponent<engine::Billboard>();
  }
  // Starts hidden.
  if (fxAnimHide != nullptr) fxAnimHide->Sample(1.0f);
  shown_ = false;
  // Brings both looks into line with the starting state, however they were authored.
  SetAvailable(false);
}

void RewardedButtonUI::OnDestroy() {
  if (button != nullptr) button->onClick.Remove(clickToken_);
}

void RewardedButtonUI::Configure(const CurrencyAmount& newReward) {
  // Stored before the label check, so a button without a label still hands out the right reward.
  reward = newReward;
  if (labelAmount == nullptr) return;
  // A reward without a currency shows the amount alone.
  const std::string icon = reward.Currency() != nullptr ? reward.Currency()->GetTagIconCurved() : std::string();
  labelAmount->SetText(NumberAbbreviationExtensions::Abbreviate(reward.Amount()) + icon);
}

void RewardedButtonUI::Show() {
  shown_ = true;
  // The opposite animation is stopped first so that the two never play against each other.
  if (fxAnimHide != nullptr) fxAnimHide->Stop();
  if (fxAnimShow != nullptr) fxAnimShow->Play();
}

void RewardedButtonUI::Hide() {
  shown_ = false;
  if (fxAnimShow != nullptr) fxAnimShow->Stop();
  if (fxAnimHide != nullptr) fxAnimHide->Play();
}

void RewardedButtonUI::SetAvailable(bool available) {
  available_ = available;
  if (enabledLook != nullptr) enabledLook->SetActive(available);
  if (disabledLook != nullptr) disabledLook->SetActive(!available);
}

void RewardedButtonUI::Click() {
  if (!shown_) return;
  OnClick.Invoke(reward);
}

}  // namespace pellora
