/*
 * Shows a currency's amount in a label: Bind writes the present value and then subscribes Show to
 * later changes.
 */
#include "game/ui/CurrencyUI.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/save/ICurrency.h"

namespace pellora {

void CurrencyUI::Awake() {
  if (Rect == nullptr) Rect = GetComponent<engine::RectTransform>();
  if (label == nullptr) label = GetComponent<engine::Text>();
}

void CurrencyUI::Bind(ICurrency& next) {
  // Must come before the new currency is stored, since the old token has to be removed from the
  // old currency.
  Unbind();
  currency = &next;
  Show(next.Value());
  valueToken = next.OnValueChanged().Add([this](float value) { Show(value); });
}

void CurrencyUI::Show(float value) {
  // Looked up again because Show may run before Awake; without a label it does nothing.
  if (label == nullptr) label = GetComponent<engine::Text>();
  if (label == nullptr) return;
  // nearbyint rounds as the current mode says, which is to nearest, halves to even.
  const double rounded = std::isfinite(value) ? std::nearbyint(static_cast<double>(value)) : 0.0;
  label->SetText(std::to_string(static_cast<long long>(rounded)));
}

void CurrencyUI::Unbind() {
  if (currency != nullptr) currency->OnValueChanged().Remove(valueToken);
  currency = nullptr;
  valueToken = 0;
}

void CurrencyUI::OnDestroy() {
  Unbind();
}

}  // namespace pellora
