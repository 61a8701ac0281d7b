/*
 * Decides once the loading screen hides whether to greet the player with a powerup, then runs that
 * offer until it is taken. WelcomeBackPanelInit compares the stored visit time with the cooldown
 * and calls either Open or the offline-earnings check. Open draws the powerup, takes the joystick
 * and the phase, and wires the two buttons. Take grants at once, TakeBoosted waits for the ad
 * callbacks, and both end in Close, which undoes what Open changed.
 */
#include "game/ui/PopupWelcomeBackView.h"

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
#include "game/app/Preload.h"
#include "game/player/VisualJoystick.h"
#include "game/powerups/PowerupManager.h"
#include "game/ui/PopupOfflineEarningsView.h"
#include "game/ui/RewardPopupEvents.h"
#include "game/ui/SystemDateStamp.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/Random.h"

namespace pellora {

namespace {
constexpr const char* kHaloId = "halo_welcome_back";

void JoystickActive(bool active) {
  if (VisualJoystick* joystick = VisualJoystick::Instance()) active ? joystick->Activate() : joystick->Deactivate();
}
}  // namespace

void PopupWelcomeBackView::Inject(const engine::di::Container& container) {
  // Unlike TryResolve, these results are dereferenced later without null checks, so all four
  // services must be registered in the container.
  gameDataManager = &container.Resolve<GameDataManager>();
  fsmManager = &container.Resolve<FSMManager>();
  powerupManager = &container.Resolve<PowerupManager>();
  gameAdsManager = &container.Resolve<IGameAdsManager>();
}

void PopupWelcomeBackView::Awake() {
  View<PopupWelcomeBackView>::Awake();
  if (Preload* preload = Preload::Instance()) {
    loadingToken = preload->OnLoadingScreenHide.Add([this] { WelcomeBackPanelInit(); });
  }
}

void PopupWelcomeBackView::OnDestroy() {
  // A token of 0 means Awake found no Preload and nothing was added.
  if (Preload* preload = Preload::Instance(); preload != nullptr && loadingToken != 0) {
    preload->OnLoadingScreenHide.Remove(loadingToken);
  }
  View<PopupWelcomeBackView>::OnDestroy();
}

// The visit time is rewritten on each path, so the hours count from the previous check, not from
// the last greeting. With a cooldown of 3, a player who returns every 2 hours is never greeted.
// With no stored time, or with powerups still locked, the offline check runs instead.
void PopupWelcomeBackView::WelcomeBackPanelInit() {
  if (gameDataManager->GetPowerupUnlockedGlobalState()) {
    if (auto hours = SystemDateStamp::HoursSince(SystemDateStamp::kWelcomeBackKey)) {
      engine::Log::Info(fmt::format("[PopupWelcomeBackView] {:.2f} hours since the last visit", *hours));
      if (*hours >= welcomBackCooldownInHour) {
        Open();
        SystemDateStamp::WriteNow(SystemDateStamp::kWelcomeBackKey);
        return;
      }
    }
  }
  // The offline popup may open here. The Close that follows returns early while this view is
  // hidden, so it does not reset the joystick or phase under the other popup.
  if (PopupOfflineEarningsView* offline = PopupOfflineEarningsView::Instance()) offline->OfflineEarningCheckForDisplay();
  Close();
  SystemDateStamp::WriteNow(SystemDateStamp::kWelcomeBackKey);
}

void PopupWelcomeBackView::Open() {
  if (halo != nullptr) {
    // Each loop adds -90 degrees in 1.25 s, a full turn every 5 s, without end. The id lets Close
    // stop it.
    engine::Tween::LocalRotate(*halo, {0, 0, -90}, 1.25f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetId(kHaloId)
        .SetLink(this);
  }
  if (powerupCard != nullptr) {
    // The card pops from nothing to full size in 0.3 s while spinning ten turns (3600 degrees) in
    // 1.2 s, fast at first and then slowing.
    powerupCard->SetLocalScale(glm::vec3(0));
    engine::Tween::Scale(*powerupCard, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetLink(this);
    engine::Tween::LocalRotate(*powerupCard, {0, 3600, 0}, 1.2f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::OutExpo)
        .SetLink(this);
  }
  powerupType = kAllPowerupTypes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(kAllPowerupTypes.size())))];
  JoystickActive(false);
  fsmManager->ChangePhase(GamePhase::PopupModal);
  if (buttonGetLabel != nullptr) engine::UiTweens::Fade(*buttonGetLabel, 0.0f, 0.0f);
  const auto index = static_cast<std::size_t>(powerupType);
  // A kind without a sprite entry leaves the icon unchanged.
  if (powerupIcon != nullptr && index < powerupSprite.size()) powerupIcon->sprite = powerupSprite[index];
  if (powerupTypeText != nullptr) powerupTypeText->SetText(PowerupManager::GetPowerupName(powerupType));
  if (powerupDurationText != nullptr) powerupDurationText->SetText(fmt::format("{}:00", powerupBaseDuration));
  if (multiplierText != nullptr) multiplierText->SetText(fmt::format("X{}", boostDurationMultiplier));
  // Showing, wiring the buttons and reporting the offer happen once per opening, even if Open is
  // called again meanwhile.
  if (IsVisible()) return;
  Show();
  // The plain button's label stays invisible for 2 s and then fades in over 0.8 s, so it is fully
  // readable after 2.8 s.
  if (buttonGetLabel != nullptr) engine::UiTweens::Fade(*buttonGetLabel, 1.0f, 0.8f).SetDelay(2.0f).SetLink(this);
  if (buttonGet != nullptr) {
    // Clearing first leaves a single handler, so one press takes the offer once. It also drops
    // handlers added by other code.
    buttonGet->onClick.Clear();
    buttonGet->onClick.Add([this] { Take(); });
  }
  if (buttonGetBoost != nullptr) {
    buttonGetBoost->onClick.Clear();
    buttonGetBoost->onClick.Add([this] { TakeBoosted(); });
  }
  OnRewardPopup.Invoke({"welcomeBack", "offered",
                        fmt::format("{} {} min", PowerupTypeName(powerupType), powerupBaseDuration)});
}

void PopupWelcomeBackView::Take() {
  // While an ad is pending the plain reward is blocked, otherwise one offer could pay twice.
  if (!IsVisible() || waitingForAd) return;
  if (Group() != nullptr) Group()->interactable = false;
  powerupManager->ActivatePowerup(powerupType, powerupBaseDuration);
  OnRewardPopup.Invoke({"welcomeBack", "taken", fmt::format("{} {} min", PowerupTypeName(powerupType), powerupBaseDuration)});
  Close();
}

void PopupWelcomeBackView::TakeBoosted() {
  if (!IsVisible() || waitingForAd) return;
  waitingForAd = true;
  engine::Ref<PopupWelcomeBackView> self(this);
  // The kind and minutes are copied now, so the reward is the one shown at the press even if the
  // offer changes during the ad. With the default values this is 1 * 3 = 3 minutes.
  const PowerupType kind = powerupType;
  const int minutes = powerupBaseDuration * boostDurationMultiplier;
  gameAdsManager->ShowRewarded(
      "welcome_back",
      [self](bool /*shown*/) {
        // Closes the popup whether or not the ad was shown; the powerup comes only from the second
        // callback.
        if (PopupWelcomeBackView* view = self.Get()) {
          view->waitingForAd = false;
          view->Close();
        }
      },
      [self, kind, minutes] {
        PopupWelcomeBackView* view = self.Get();
        if (view == nullptr) return;
        // Granting does not depend on the popup still being visible, so it works before or after
        // the callback that closes it.
        view->powerupManager->ActivatePowerup(kind, minutes);
        OnRewardPopup.Invoke({"welcomeBack", "takenBoosted", fmt::format("{} {} min", PowerupTypeName(kind), minutes)});
      });
}

void PopupWelcomeBackView::Close() {
  // Keeps a repeated Close from switching the joystick and phase when this popup does not hold
  // them.
  if (!IsVisible()) return;
  if (buttonGet != nullptr) buttonGet->onClick.Clear();
  if (buttonGetBoost != nullptr) buttonGetBoost->onClick.Clear();
  Hide();
  JoystickActive(true);
  runtime().System<engine::TweenManager>().Kill(kHaloId);
  fsmManager->ChangePhase(GamePhase::Game);
}

}  // namespace pellora
