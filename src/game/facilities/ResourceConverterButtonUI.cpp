/*
 * Fills, shows and hides a conversion button. Configure keeps a copy of the conversion and writes
 * its price and yield, and a click sends out that copy, so listeners get what the button last
 * displayed. Show and Hide each stop the other's animation before playing their own, while Enable
 * works apart from both.
 */
#include "game/facilities/ResourceConverterButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"

namespace pellora {

namespace {

std::string AmountWithIcon(const CurrencyAmount& amount) {
  const std::string icon = amount.Currency() != nullptr ? amount.Currency()->GetTagIconCurved() : "";
  return NumberAbbreviationExtensions::Abbreviate(amount.Amount()) + icon;
}

}  // namespace

void ResourceConverterButtonUI::Awake() {
  if (button != nullptr) clickToken = button->onClick.Add([this] { OnClick.Invoke(_conversion); });
  // Sampled at 1 rather than played, so that the button starts out hidden with no animation to be
  // seen.
  if (fxAnimHide != nullptr) fxAnimHide->Sample(1.0f);
}

void ResourceConverterButtonUI::OnDestroy() {
  if (button != nullptr) button->onClick.Remove(clickToken);
}

void ResourceConverterButtonUI::Configure(const CurrencyConversion& conversion) {
  _conversion = conversion;
  const std::string in = AmountWithIcon(conversion.Input());
  if (labelIn != nullptr) labelIn->SetText(in);
  if (labelInMissing != nullptr) labelInMissing->SetText(in);
  if (labelOut != nullptr) labelOut->SetText(AmountWithIcon(conversion.Output()));
  const CurrencySOImpl* input = conversion.Input().Currency();
  // A balance equal to the price is enough: 50 held pays 50. An input without a currency counts as
  // missing. The balance is read only here, so the button must be configured again when it
  // changes.
  const bool affordable =
      input != nullptr && input->Value() >= static_cast<float>(conversion.Input().Amount());
  if (labelIn != nullptr) labelIn->gameObject().SetActive(affordable);
  if (labelInMissing != nullptr) labelInMissing->gameObject().SetActive(!affordable);
}

void ResourceConverterButtonUI::Show() {
  shown = true;
  if (fxAnimHide != nullptr) fxAnimHide->Stop();
  if (fxAnimShow != nullptr) fxAnimShow->Play();
}

void ResourceConverterButtonUI::Hide() {
  shown = false;
  if (fxAnimShow != nullptr) fxAnimShow->Stop();
  if (fxAnimHide != nullptr) fxAnimHide->Play();
}

void ResourceConverterButtonUI::Enable(bool isEnabled) {
  enabled = isEnabled;
  if (canvasGroup != nullptr) {
    // Alpha alone would leave an unseen button that still catches clicks, hence the two flags
    // below.
    canvasGroup->SetAlpha(isEnabled ? 1.0f : 0.0f);
    canvasGroup->blocksRaycasts = isEnabled;
    canvasGroup->interactable = isEnabled;
  }
  if (button != nullptr) button->SetInteractable(isEnabled);
  if (layoutElement != nullptr) layoutElement->ignoreLayout = !isEnabled;
}

}  // namespace pellora
