#include "AutoPowerups.h"

#include "BotTime.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "game/powerups/PowerupObject.h"
#include "game/powerups/PowerupObjectUI.h"
#include "game/ui/PopupOfflineEarningsView.h"
#include "game/ui/PopupWelcomeBackView.h"
#include "game/world/IGameAdsManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace pellora::app {

namespace {
constexpr double kTapEvery = 1.0;    // a tap that brought no ad is tried again after this
constexpr double kOpenGrace = 2.0;   // how long to wait at a pickup for its panel to open
constexpr double kTakeSpacing = 150.0;  // seconds between two powerups the bot goes for
}

AutoPowerups::AutoPowerups() {
  landedToken = PowerupObject::OnAnyPowerupLanded.Add([this](PowerupObject& pickup) { waiting.emplace_back(&pickup); });
}

AutoPowerups::~AutoPowerups() { PowerupObject::OnAnyPowerupLanded.Remove(landedToken); }

PowerupObject* AutoPowerups::Nearest(const glm::vec3& from, float reach, double now) {
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                               [](const engine::Ref<PowerupObject>& ref) {
                                 const PowerupObject* pickup = ref.Get();
                                 return pickup == nullptr || pickup->IsDespawning() || !pickup->IsInteractable();
                               }),
                waiting.end());
  if (now - lastTakeTap < kTakeSpacing) return nullptr;
  PowerupObject* best = nullptr;
  float bestDistance = reach;
  for (const engine::Ref<PowerupObject>& ref : waiting) {
    if (ref->_powerupObjectUI == nullptr || !ref->_powerupObjectUI->ShowsAvailable()) continue;
    const glm::vec3 at = ref->transform().position();
    const float distance = glm::length(glm::vec2(at.x - from.x, at.z - from.z));
    if (distance <= bestDistance) {
      bestDistance = distance;
      best = ref.Get();
    }
  }
  return best;
}

bool AutoPowerups::TakeAt(PowerupObject& pickup, double now) {
  if (pickup.IsDespawning() || !pickup.IsInteractable()) return false;
  PowerupObjectUI* panel = pickup._powerupObjectUI;
  if (panel == nullptr) return false;
  if (standingAt != &pickup) {
    standingAt = &pickup;
    arrivedAt = now;
  }
  if (panel->IsWaitingForAd()) return true;
  if (panel->IsOpen()) {
    if (now >= nextTap) {
      nextTap = now + kTapEvery;
      lastTakeTap = now;
      const BotTime::GameWork press;
      panel->OnButtonRewardedClick();
    }
    return true;
  }
  // The panel opens a step after arriving; closed later, the ad was refused: leave it.
  return now - arrivedAt < kOpenGrace;
}

namespace {
// Taps the boosted button when an ad is ready, the plain one otherwise; a view mid-fade takes no tap.
template <class View>
bool Answer(View* view, bool adReady) {
  if (view == nullptr || !view->IsVisible()) return false;
  if (view->InTransition() || view->Group() == nullptr || !view->Group()->interactable) return true;
  engine::Button* button = adReady ? view->buttonGetBoost : view->buttonGet;
  if (button != nullptr) {
    const BotTime::GameWork press;
    button->Press();
  }
  return true;
}
}  // namespace

bool AutoPowerups::AnswerRewardPopups(double now) {
  if (now < nextTap) return PopupWelcomeBackView::Instance() != nullptr && PopupWelcomeBackView::Instance()->IsVisible();
  const IGameAdsManager* ads = adsManager;
  const bool adReady = ads != nullptr && ads->IsRewardedVideoLoaded();
  const bool open = Answer(PopupWelcomeBackView::Instance(), adReady) || Answer(PopupOfflineEarningsView::Instance(), adReady);
  if (open) nextTap = now + kTapEvery;
  return open;
}

}  // namespace pellora::app
