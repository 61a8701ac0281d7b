/*
 * Shows a loot bag's offer as either a price bubble or an ad panel. LootBag fills both labels
 * through Init, then calls OnEnter and OnExit to swap the two displays, and Hide once the bag is
 * taken. Separately, the ads manager's availability event and a fresh query on each entry choose
 * between the enabled and disabled button looks.
 */
#include "game/facilities/LootBagUI.h"

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/IGameAdsManager.h"

namespace pellora {

void LootBagUI::Inject(const engine::di::Container& container) {
  _gameAdsManager = container.TryResolve<IGameAdsManager>();
}

void LootBagUI::Awake() {
  // The panel starts at zero scale, so it is active but not visible.
  if (m_WatchAds != nullptr) m_WatchAds->transform().SetLocalScale(glm::vec3(0));
  if (_gameAdsManager != nullptr) {
    availableToken = _gameAdsManager->OnRewardedAvailable.Add([this](bool a) { SetAvailable(a); });
    // The event reports later changes only, so the current state is asked for once here.
    SetAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  } else {
    SetAvailable(false);
  }
}

// Kept in the runtime's list of enabled LootBagUI, so that whoever looks for the offers on screen
// need not walk the world.
void LootBagUI::OnEnable() { engine::EnabledComponents<LootBagUI>::Add(*this); }
void LootBagUI::OnDisable() { engine::EnabledComponents<LootBagUI>::Remove(*this); }

void LootBagUI::OnDestroy() {
  if (_gameAdsManager != nullptr) _gameAdsManager->OnRewardedAvailable.Remove(availableToken);
}

void LootBagUI::Init(const std::string& priceLabel, const CurrencySOImpl* currency) {
  // Both labels get the same text, for example "50" followed by the currency's icon tag, or just
  // "50" without a currency.
  const std::string text = priceLabel + (currency != nullptr ? currency->GetTagIconCurved() : "");
  if (m_PriceLabel != nullptr) m_PriceLabel->SetText(text);
  if (m_PriceLabelWatchAds != nullptr) m_PriceLabelWatchAds->SetText(text);
}

bool LootBagUI::IsPriceBubbleShown() const {
  return m_PriceBubble != nullptr && m_PriceBubble->activeSelf();
}

void LootBagUI::OnEnter() {
  if (_gameAdsManager != nullptr) SetAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  watchAdsShown = true;
  // The opposite animation is stopped first, so that the two do not pull on the panel together.
  if (m_WatchAdsButtonAnimOff != nullptr) m_WatchAdsButtonAnimOff->Stop();
  if (m_WatchAdsButtonAnimOn != nullptr) m_WatchAdsButtonAnimOn->Play();
  if (IsPriceBubbleShown()) {
    engine::Ref<engine::GameObject> bubble(m_PriceBubble);
    if (m_PriceBubbleButtonAnimOff != nullptr) {
      // The bubble is switched off only in the animation's callback, and through a Ref because it
      // may be gone by then.
      m_PriceBubbleButtonAnimOff->Play([bubble] {
        if (engine::GameObject* b = bubble.Get()) b->SetActive(false);
      });
    } else {
      m_PriceBubble->SetActive(false);
    }
  }
}

void LootBagUI::OnExit() {
  watchAdsShown = false;
  if (m_WatchAdsButtonAnimOn != nullptr) m_WatchAdsButtonAnimOn->Stop();
  if (m_WatchAdsButtonAnimOff != nullptr) m_WatchAdsButtonAnimOff->Play();
  if (m_PriceBubble != nullptr) {
    // A bubble still on its way out is called back.
    if (m_PriceBubbleButtonAnimOff != nullptr) m_PriceBubbleButtonAnimOff->Stop();
    // Activated before its animation is played, since the earlier entry may have switched it off.
    if (!m_PriceBubble->activeSelf()) m_PriceBubble->SetActive(true);
    if (m_PriceBubbleButtonAnimOn != nullptr) m_PriceBubbleButtonAnimOn->Play();
  }
}

// Skips the animations, as the bag is finished. OnExit must not follow, because it would
// reactivate the bubble.
void LootBagUI::Hide() {
  watchAdsShown = false;
  if (m_WatchAds != nullptr) m_WatchAds->SetActive(false);
  if (m_PriceBubble != nullptr) m_PriceBubble->SetActive(false);
}

void LootBagUI::SetAvailable(bool isAvailable) {
  available = isAvailable;
  if (m_ButtonEnable != nullptr) m_ButtonEnable->SetActive(isAvailable);
  if (m_ButtonDisable != nullptr) m_ButtonDisable->SetActive(!isAvailable);
}

}  // namespace pellora
