/*
 * Shows an upgrade with its price and raises OnClick with that same upgrade. Configure keeps a
 * pointer and builds the price as one rich text, a coloured line per cost. The colours follow the
 * balances at that moment, so the owner configures the button again when they change.
 */
#include "game/facilities/ToolUpgradeButtonUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"

namespace pellora {

std::string ToolUpgradeButtonUI::ColorTag(const glm::vec4& color) {
  auto channel = [](float c) {
    // Clamping does not remove a NaN, so non-finite channels become 0 first. A channel of 0.3
    // gives 76.5, rounded to 77, which is 4D in hex.
    const float clamped = std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f;
    return static_cast<unsigned>(std::lround(clamped * 255.0f));
  };
  // Six digits and the terminator take 7 of the 8 bytes.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
  return std::string("<color=#") + hex + ">";
}

void ToolUpgradeButtonUI::Awake() {
  _stringBuilder.reserve(256);
  if (button != nullptr) {
    clickToken = button->onClick.Add([this] {
      // A click before the first Configure has no upgrade to send.
      if (_upgrade != nullptr) OnClick.Invoke(*_upgrade);
    });
  }
  if (fxAnimHide != nullptr) fxAnimHide->Sample(1.0f);
}

void ToolUpgradeButtonUI::OnDestroy() {
  if (button != nullptr) button->onClick.Remove(clickToken);
}

void ToolUpgradeButtonUI::Configure(const ToolSO::Upgrade& upgrade, int level) {
  // Only the address is kept: the upgrade must outlive its use here, and the owner can recognise
  // it by identity.
  _upgrade = &upgrade;
  if (descriptionLabel != nullptr) descriptionLabel->SetText("LEVEL " + std::to_string(level));
  if (toolImage != nullptr) toolImage->sprite = upgrade.Sprite();
  if (priceLabel == nullptr) return;
  _stringBuilder.clear();
  for (const CurrencyAmount& cost : upgrade.Cost()) {
    const CurrencySOImpl* currency = cost.Currency();
    const bool affordable = currency != nullptr && currency->Value() >= static_cast<float>(cost.Amount());
    _stringBuilder += ColorTag(affordable ? availableColor : missingColor);
    _stringBuilder += NumberAbbreviationExtensions::Abbreviate(cost.Amount());
    if (currency != nullptr) _stringBuilder += "<sprite name=" + currency->currencyName + "_Curved>";
    _stringBuilder += "</color>\n";
  }
  priceLabel->SetText(_stringBuilder);
}

void ToolUpgradeButtonUI::Show() {
  shown = true;
  if (fxAnimHide != nullptr) fxAnimHide->Stop();
  if (fxAnimShow != nullptr) fxAnimShow->Play();
}

void ToolUpgradeButtonUI::Hide() {
  shown = false;
  if (fxAnimShow != nullptr) fxAnimShow->Stop();
  if (fxAnimHide != nullptr) fxAnimHide->Play();
}

}  // namespace pellora
