/*
 * Fills one upgrade row from an Upgrade and reports presses through the callback handed to Set.
 * Texts, colours and the button's state are worked out only in Set, so a later change of level or
 * currency shows once Set is called again; Update merely moves the gauge and triggers the twitch.
 * A paid press runs the callback with false at once, a free one with true and only when the ad's
 * reward handler is called.
 */
#include "game/ui/PerkUIElement.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"
#include "game/transport/Upgrade.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IHapticManager.h"

namespace pellora {

namespace {
// Clamping first keeps each channel within two hex digits; alpha is dropped. The default
// missingColor (0.95, 0.3, 0.25) rounds to 242, 77 and 64 and gives "F24D40".
std::string Hex(const glm::vec4& c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
}
}  // namespace

void PerkUIElement::Inject(const engine::di::Container& container) {
  gameAdsManager = container.TryResolve<IGameAdsManager>();
  hapticManager = container.TryResolve<IHapticManager>();
}

void PerkUIElement::Awake() {
  text.reserve(256);
  if (buyButton != nullptr) buyToken = buyButton->onClick.Add([this] { OnBuy(); });
  if (freeButton != nullptr) freeToken = freeButton->onClick.Add([this] { OnFreeBuy(); });
}

void PerkUIElement::OnDestroy() {
  if (buyButton != nullptr) buyButton->onClick.Remove(buyToken);
  if (freeButton != nullptr) freeButton->onClick.Remove(freeToken);
}

// With `animate` the target is only stored and Update fills up to it over the next frames. Update
// raises the fill but does not lower it, so a smaller target shows at once only without `animate`.
void PerkUIElement::SetGauge(float target, bool animate) {
  completionGaugeValue = target;
  if (!animate && completionGauge != nullptr) completionGauge->SetFillAmount(target);
}

void PerkUIElement::Set(const Upgrade& upgradeData, BuyCallback callback, bool freeRV, bool animateGauges) {
  buyCallback = std::move(callback);
  upgradeType = upgradeData.m_UpgradeType;
  std::string effect;
  switch (upgradeType) {
    case EUpgradeCircuit::WAGONS:
      effect = "+1";
      break;
    case EUpgradeCircuit::TRAIN_SPEED:
      // The plus sign is written by hand, so a negative difference is shown by its size: -25 reads
      // "+25%".
      effect = fmt::format("+{}%", std::abs(upgradeData.GetDiffNextLevel()));
      break;
    case EUpgradeCircuit::LOAD_SPEED:
      effect = fmt::format("+{}%", upgradeData.GetDiffNextLevel());
      break;
  }
  // At the last level there is no next price to show, so the row returns before the part that
  // shows the buttons again. Setting buttonOn to false also stops the twitch in Update.
  if (upgradeData.IsMaxLevel()) {
    if (priceLabel != nullptr) priceLabel->gameObject().SetActive(false);
    if (buyButton != nullptr) buyButton->gameObject().SetActive(false);
    if (freeButton != nullptr) freeButton->gameObject().SetActive(false);
    if (upgradeDescription != nullptr) upgradeDescription->SetText("MAX");
    buttonOn = false;
    SetGauge(1.0f, animateGauges);
    return;
  }
  if (upgradeDescription != nullptr) upgradeDescription->SetText(effect);
  if (const UpgradeValues* next = upgradeData.GetNextUpgradeValue()) {
    text.clear();
    for (const CurrencyObjective& price : next->m_Prices) {
      const float held = price.currency != nullptr ? price.currency->Value() : 0.0f;
      text += price.GetIconFormat();
      text += "<color=#";
      // The colour is chosen per price, so one missing currency turns its own line red and leaves
      // the others green.
      text += Hex(price.HasEnough() ? availableColor : missingColor);
      text += ">";
      text += NumberAbbreviationExtensions::Abbreviate(held);
      text += "/";
      text += NumberAbbreviationExtensions::Abbreviate(price.amount);
      text += "</color>\n";
    }
    if (priceLabel != nullptr) {
      // A next level with an empty price list hides the label instead of leaving a blank one.
      priceLabel->gameObject().SetActive(!next->m_Prices.empty());
      priceLabel->SetText(text);
    }
  }
  if (buyButton != nullptr) buyButton->gameObject().SetActive(!freeRV);
  if (freeButton != nullptr) freeButton->gameObject().SetActive(freeRV);
  // CanUpgrade governs only the buy button; the free button stays pressable without it, since the
  // ad stands in for the price.
  buttonOn = upgradeData.CanUpgrade();
  if (buyButton != nullptr) {
    buyButton->SetInteractable(buttonOn);
    if (auto* image = buyButton->GetComponent<engine::Image>()) image->SetColor(buttonOn ? buyButtonEnabled : buyButtonDisabled);
  }
  if (buyButtonText != nullptr) buyButtonText->SetColor(buttonOn ? glm::vec4(1) : glm::vec4(0.85f, 0.85f, 0.85f, 1));
  SetGauge(upgradeData.Completion(), animateGauges);
}

void PerkUIElement::Update() {
  const float dt = engine::Time::DeltaTime();
  if (buttonOn && engine::Time::TimeSinceStart() > timeStep) {
    // One generator serves all rows, so rows that become ready together draw different factors and
    // drift apart. With the default delay of 5 seconds the pauses last 4.5 to 6 seconds. timeStep
    // starts at 0, so the first twitch comes as soon as the row can buy.
    static std::mt19937 random(7);
    std::uniform_real_distribution<float> factor(0.9f, 1.2f);
    timeStep = engine::Time::TimeSinceStart() + buttonAnimationDelay * factor(random);
    if (buyButtonAnimator != nullptr) buyButtonAnimator->SetTrigger("Twitch");
  }
  if (completionGauge != nullptr && completionGauge->fillAmount() < completionGaugeValue) {
    // The gauge gains 0.6 per second, so going from 0.25 to 0.75 takes about 0.83 seconds; the
    // minimum keeps the last step from passing the target.
    completionGauge->SetFillAmount(std::min(completionGaugeValue, completionGauge->fillAmount() + 0.6f * dt));
  }
}

void PerkUIElement::OnBuy() {
  if (hapticManager != nullptr) hapticManager->Play(HapticType::LightImpact);
  if (buyCallback) buyCallback(upgradeType, false);
}

void PerkUIElement::OnFreeBuy() {
  if (hapticManager != nullptr) hapticManager->Play(HapticType::LightImpact);
  if (gameAdsManager == nullptr) return;
  // The ad can outlast the row, so the handler holds a Ref and does nothing once the row is gone.
  // The callback and type are read when the reward arrives, not when the button is pressed.
  engine::Ref<PerkUIElement> self(this);
  gameAdsManager->ShowRewarded(RewardedPlacement, [](bool) {}, [self] {
    if (PerkUIElement* row = self.Get(); row != nullptr && row->buyCallback) row->buyCallback(row->upgradeType, true);
  });
}

}  // namespace pellora
