/*
 * Drives the gauge of a producer from the outside: Configure sets the icon and hides it, and each
 * Progress call then decides anew whether it is visible.
 */
#include "game/facilities/ResourceConverterProgressUI.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencyConversion.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"

namespace pellora {

void ResourceConverterProgressUI::Configure(const CurrencyConversion& conversion) {
  if (resourceSprite != nullptr && conversion.Output().Currency() != nullptr)
    resourceSprite->SetText(conversion.Output().Currency()->GetTagIconCurved());
  SetVisible(false);
}

void ResourceConverterProgressUI::Progress(int countdown, float progress) {
  SetVisible(countdown > 0);
  // A countdown of 0 stops here, so the label and the fill keep their last values while hidden and
  // are rewritten when the count is above 0 again.
  if (!visible) return;
  if (countdownLabel != nullptr) countdownLabel->SetText(NumberAbbreviationExtensions::Abbreviate(countdown));
  if (filledImage != nullptr) filledImage->SetFillAmount(progress);
}

void ResourceConverterProgressUI::SetVisible(bool isVisible) {
  visible = isVisible;
  if (animator != nullptr) animator->SetBool(IsProgressVisibleParameterId, isVisible);
  if (canvasGroup != nullptr) canvasGroup->SetAlpha(isVisible ? 1.0f : 0.0f);
}

}  // namespace pellora
