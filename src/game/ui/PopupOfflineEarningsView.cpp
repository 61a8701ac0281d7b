/*
 * Offers a set of resources when enough hours have passed and credits them once the player takes
 * them. OfflineEarningCheckForDisplay decides, Open draws the reward into currencyAmountsReward,
 * and Collect and CollectBoosted both pay from that vector through CollectFlow. Open switches the
 * joystick off and changes the game phase, and Close reverses both. While an ad is pending,
 * waitingForAd makes both buttons do nothing.
 */
#include "game/ui/PopupOfflineEarningsView.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/FSMManager.h"
#include "game/player/Player.h"
#include "game/player/VisualJoystick.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/ui/RewardPopupEvents.h"
#include "game/ui/SystemDateStamp.h"
#include "game/world/BiomeInfoSo.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/MapManager.h"

namespace pellora {

namespace {
// Close uses this id to end the halo's rotation, which loops without end.
constexpr const char* kHaloId = "halo_welcome_back_offline_earnings";

void JoystickActive(bool active) {
  if (VisualJoystick* joystick = VisualJoystick::Instance()) active ? joystick->Activate() : joystick->Deactivate();
}

// Builds the reward text of the popup events. Amounts of 5 and 8 with factor 2 are written as 10
// and 16, each after its currency's name and parted by a comma.
std::string Describe(const std::vector<CurrencyAmount>& amounts, int factor) {
  std::string text;
  for (const CurrencyAmount& a : amounts) {
    if (a.currency == nullptr) continue;
    if (!text.empty()) text += ", ";
    text += fmt::format("{} {}", a.currency->CurrencyName(), a.amount * factor);
  }
  return text;
}
}  // namespace

void PopupOfflineEarningsView::Inject(const engine::di::Container& container) {
  fsmManager = &container.Resolve<FSMManager>();
  mapManager = &container.Resolve<MapManager>();
  gameAdsManager = &container.Resolve<IGameAdsManager>();
  biomeInfoSo = container.TryResolve<BiomeInfoSo>();
  currencyManager = &container.Resolve<CurrencyManager>();
}

void PopupOfflineEarningsView::OfflineEarningCheckForDisplay() {
  const auto hours = SystemDateStamp::HoursSince(SystemDateStamp::kOfflineEarningsKey);
  // Without a stored time `hours` is empty, so the very first check opens nothing and only leaves
  // a stamp for the next.
  if (hours && *hours >= offlineEarningsCooldownInHour) {
    Open();
  } else {
    Close();
  }
  // The stamp is renewed whether or not the popup opened, so the wait counts from the last check,
  // not from the last reward. With a cooldown of 3 hours, checks at 0, 2 and 4 hours open nothing,
  // while a gap of 3 hours does.
  SystemDateStamp::WriteNow(SystemDateStamp::kOfflineEarningsKey);
}

void PopupOfflineEarningsView::Open() {
  if (halo != nullptr) {
    // Each loop adds a quarter turn to the last, one full turn in 5 seconds. Linear easing keeps
    // the speed even where one loop meets the next.
    engine::Tween::LocalRotate(*halo, {0, 0, -90}, 1.25f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetId(kHaloId)
        .SetLink(this);
  }
  if (biomeInfoSo == nullptr) {
    engine::Log::Error("[PopupOfflineEarningsView] no biome table is bound: nothing to offer");
    return;
  }
  auto rewards = biomeInfoSo->GetRandomResourcesFromBiomeType(mapManager->GetLastBiomeTypeUnlocked());
  if (!rewards) return;  // the table logged the missing biome; the popup stays closed
  currencyAmountsReward.clear();
  for (const CurrencyAmount* amount : *rewards) {
    // Entries are copied, so the payout reads the popup's own amounts and not the table. Null
    // entries and amounts of zero or less are dropped here, which lets the code below use the
    // currency without a test.
    if (amount != nullptr && amount->currency != nullptr && amount->amount > 0) currencyAmountsReward.push_back(*amount);
  }
  if (currencyAmountsReward.empty()) return;
  for (std::size_t i = 0; i < rewardCardInfos.size(); ++i) {
    RewardCardInfo& card = rewardCardInfos[i];
    // With three cards and two rewards the third card is hidden, so nothing from an earlier
    // opening stays on screen.
    const bool used = i < currencyAmountsReward.size();
    if (card.rewardCard != nullptr) {
      card.rewardCard->gameObject().SetActive(used);
      if (used) {
        // The card starts at scale 0 so that it pops in. The spin of 3600 degrees is ten whole
        // turns, so the card ends facing as it began.
        card.rewardCard->SetLocalScale(glm::vec3(0));
        engine::Tween::Scale(*card.rewardCard, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetLink(this);
        engine::Tween::LocalRotate(*card.rewardCard, {0, 3600, 0}, 1.2f, engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::OutExpo)
            .SetLink(this);
      }
    }
    if (!used) continue;
    const CurrencyAmount& reward = currencyAmountsReward[i];
    if (card.rewardImg != nullptr) card.rewardImg->sprite = reward.currency->CurrencyName();
    if (card.rewardAmountTxt != nullptr) card.rewardAmountTxt->SetText(std::to_string(reward.amount));
  }
  JoystickActive(false);
  fsmManager->ChangePhase(GamePhase::PopupModal);
  // The label is made invisible before the popup shows, then fades in after 2 seconds and is full
  // at 2.8, drawing the eye to the reward first.
  if (buttonGetLabel != nullptr) engine::UiTweens::Fade(*buttonGetLabel, 0.0f, 0.0f);
  // When the popup is already open, the cards and the reward are new but the handlers stay. They
  // read currencyAmountsReward at the press, so they pay the new reward.
  if (IsVisible()) return;
  Show();
  if (buttonGetLabel != nullptr) engine::UiTweens::Fade(*buttonGetLabel, 1.0f, 0.8f).SetDelay(2.0f).SetLink(this);
  if (buttonGet != nullptr) {
    // Clearing first leaves exactly one handler however often the popup has been opened; it also
    // drops listeners added elsewhere.
    buttonGet->onClick.Clear();
    buttonGet->onClick.Add([this] { Collect(); });
  }
  if (buttonGetBoost != nullptr) {
    buttonGetBoost->onClick.Clear();
    buttonGetBoost->onClick.Add([this] { CollectBoosted(); });
  }
  OnRewardPopup.Invoke({"offlineEarnings", "offered", Describe(currencyAmountsReward, 1)});
}

void PopupOfflineEarningsView::Collect() {
  if (!IsVisible() || waitingForAd) return;
  if (Group() != nullptr) Group()->interactable = false;
  CollectFlow(false);
  OnRewardPopup.Invoke({"offlineEarnings", "taken", Describe(currencyAmountsReward, 1)});
  Close();
}

void PopupOfflineEarningsView::CollectBoosted() {
  if (!IsVisible() || waitingForAd) return;
  waitingForAd = true;
  engine::Ref<PopupOfflineEarningsView> self(this);
  gameAdsManager->ShowRewarded(
      "offline_earnings",
      [self](bool /*shown*/) {
        if (PopupOfflineEarningsView* view = self.Get()) {
          view->waitingForAd = false;
          view->Close();
        }
      },
      [self] {
        PopupOfflineEarningsView* view = self.Get();
        if (view == nullptr) return;
        // Visibility is not tested here, so the doubled reward is paid even if the other handler
        // has already closed the popup; Close leaves currencyAmountsReward untouched.
        view->CollectFlow(true);
        OnRewardPopup.Invoke({"offlineEarnings", "takenBoosted", Describe(view->currencyAmountsReward, 2)});
      });
}

void PopupOfflineEarningsView::CollectFlow(bool doubled) {
  Player* player = Player::Instance();
  engine::Transform* pivot = player != nullptr ? player->Pivot() : nullptr;
  // Copied to a local so that `credit` captures no this: it may run at the end of a flight, when
  // the popup could be gone.
  CurrencyManager* currencies = currencyManager;
  for (const CurrencyAmount& reward : currencyAmountsReward) {
    CurrencySOImpl* currency = reward.currency;
    const int amount = reward.amount * (doubled ? 2 : 1);
    auto credit = [currencies, currency, amount] { currencies->GainCurrency(*currency, static_cast<float>(amount), EEARNTYPE::NONE); };
    // Without an animation or a player to fly to, the amount is credited at once, so the reward is
    // not lost.
    if (resourceAnimationRewarded == nullptr || pivot == nullptr) {
      credit();
      continue;
    }
    // The particle count follows the undoubled amount and is capped, while the credit is not: a
    // reward of 40, doubled, flies as 30 particles and credits 80.
    resourceAnimationRewarded->PopParticles(currency, std::min(reward.amount, kMaxParticles), kFlightSeconds, pivot,
                                            credit);
  }
}

void PopupOfflineEarningsView::Close() {
  // The check calls Close whenever no reward is due. Without this return it would then force the
  // Game phase and switch the joystick on although no popup had been open.
  if (!IsVisible()) return;
  if (buttonGet != nullptr) buttonGet->onClick.Clear();
  if (buttonGetBoost != nullptr) buttonGetBoost->onClick.Clear();
  Hide();
  JoystickActive(true);
  runtime().System<engine::TweenManager>().Kill(kHaloId);
  fsmManager->ChangePhase(GamePhase::Game);
}

}  // namespace pellora
