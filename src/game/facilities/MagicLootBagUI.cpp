/*
 * Joins the panel's buttons, texts and animator to two events, OnTake and OnTakeAll, and leaves
 * the payout to whoever listens. An entry of `items` stands for the offer at the same position in
 * the list last given to Configure(), and OnTake passes that position back. Awake() makes the
 * subscriptions and OnDestroy() undoes them. Ad availability is read at the start, followed
 * through the manager's event and read again at each Show().
 */
#include "game/facilities/MagicLootBagUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"
#include "game/world/IGameAdsManager.h"

namespace pellora {

void MagicLootBagUI::Inject(const engine::di::Container& container) {
  _gameAdsManager = container.TryResolve<IGameAdsManager>();
}

void MagicLootBagUI::Awake() {
  _animator = GetComponent<engine::Animator>();
  takeTokens.assign(items.size(), 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A missing button keeps its place with token 0, so the positions after it still match the
    // offers.
    if (items[i].buttonTake == nullptr) continue;
    const int index = static_cast<int>(i);
    takeTokens[i] = items[i].buttonTake->onClick.Add([this, index] {
      Hide();
      OnTake.Invoke(index);
    });
  }
  if (buttonRewarded != nullptr) rewardedToken = buttonRewarded->onClick.Add([this] { OnClickRewarded(); });
  if (_gameAdsManager != nullptr) {
    availableToken = _gameAdsManager->OnRewardedAvailable.Add([this](bool a) { SetAvailable(a); });
    SetAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  } else {
    SetAvailable(false);
  }
}

void MagicLootBagUI::OnDestroy() {
  for (std::size_t i = 0; i < items.size() && i < takeTokens.size(); ++i) {
    if (items[i].buttonTake != nullptr) items[i].buttonTake->onClick.Remove(takeTokens[i]);
  }
  if (buttonRewarded != nullptr) buttonRewarded->onClick.Remove(rewardedToken);
  if (_gameAdsManager != nullptr) _gameAdsManager->OnRewardedAvailable.Remove(availableToken);
}

void MagicLootBagUI::Configure(const std::vector<CurrencyAmount>& currencyAmounts) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // An item without an offer, or whose offer names no currency, is blanked and its button
    // locked, so that a press cannot report a position with nothing to pay.
    const bool has = i < currencyAmounts.size() && currencyAmounts[i].Currency() != nullptr;
    const std::string icon = has ? currencyAmounts[i].Currency()->GetTagIconCurved() : "";
    if (items[i].amount != nullptr)
      items[i].amount->SetText(
          has ? NumberAbbreviationExtensions::Abbreviate(currencyAmounts[i].Amount()) + icon : "");
    if (items[i].buttonTake != nullptr) items[i].buttonTake->SetInteractable(has);
    if (i < buttonRewardedPictos.size() && buttonRewardedPictos[i] != nullptr)
      buttonRewardedPictos[i]->SetText(icon);
  }
}

void MagicLootBagUI::Show() {
  if (_gameAdsManager != nullptr) SetAvailable(_gameAdsManager->IsRewardedVideoLoaded());
  open = true;
  if (_animator != nullptr) _animator->SetBool(OpenParameterId, true);
  if (panel != nullptr) panel->SetActive(true);
}

void MagicLootBagUI::Hide() {
  open = false;
  if (_animator != nullptr) _animator->SetBool(OpenParameterId, false);
  if (panel != nullptr) panel->SetActive(false);
}

void MagicLootBagUI::SetAvailable(bool available) {
  if (buttonRewardedEnable != nullptr) buttonRewardedEnable->SetActive(available);
  if (buttonRewardedDisable != nullptr) buttonRewardedDisable->SetActive(!available);
}

void MagicLootBagUI::OnClickRewarded() {
  if (rewardRequestRunning || _gameAdsManager == nullptr) return;
  // No second request while this one runs.
  rewardRequestRunning = true;
  engine::Ref<MagicLootBagUI> self(this);
  // The running flag is set before this call, so a manager that answers within the call leaves it
  // cleared rather than stuck.
  _gameAdsManager->ShowRewarded(
      "magic_lootbag",
      [self](bool /*shown*/) {
        // The panel may be gone by the time the ad ends, hence the Ref. The flag is cleared
        // whether or not the ad was shown; otherwise one failed request would block the later
        // ones.
        if (MagicLootBagUI* ui = self.Get()) {
          ui->rewardRequestRunning = false;
          ui->Hide();
        }
      },
      [self] {
        if (MagicLootBagUI* ui = self.Get()) ui->OnTakeAll.Invoke();
      });
}

}  // namespace pellora
