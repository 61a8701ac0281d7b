/*
 * Presses the ad-related buttons for the bot, one matter per frame in a fixed order. A shown
 * consent dialog comes first, then an ad on screen, and each ends the frame, so offers are weighed
 * only when neither is up. Facility offers are tried before loot bags, and both share one spacing
 * timer.
 */
#include "AutoPlayerAds.h"

#include "BotTime.h"

#include <algorithm>

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MediationAdOverlay.h"
#include "engine/platform/SimulatedMediationNetwork.h"
#include "engine/ui/Button.h"
#include "game/kits/ads/ZorvikConsentDialog.h"
#include "game/save/CurrencySOImpl.h"
#include "game/facilities/LootBagUI.h"
#include "game/facilities/RewardedButtonUI.h"

namespace pellora::app {

void AutoPlayerAds::Tick(engine::Runtime& runtime, double now) {
  // The consent dialog: read, then agree.
  ZorvikConsentDialog* dialog = ZorvikConsentDialog::Current();
  if (dialog != nullptr && dialog->IsShown()) {
    if (consentSeenAt_ < 0) consentSeenAt_ = now;
    if (now - consentSeenAt_ >= kReadingSeconds && dialog->acceptButton() != nullptr) {
      const BotTime::GameWork press;
      dialog->acceptButton()->Press();
      ++consentAnswers_;
      // Cleared so that a later dialog gets its own full reading time.
      consentSeenAt_ = -1;
    }
    return;
  }
  consentSeenAt_ = -1;

  // An ad on screen: an interstitial is closed as soon as it can be, a rewarded one watched to its end.
  auto* network = runtime.FindSystem<engine::platform::SimulatedMediationNetwork>();
  if (network != nullptr && network->CurrentAd() != nullptr) {
    const bool rewarded = network->CurrentAd()->adInfo.format == engine::platform::MediationAdFormat::Rewarded;
    if (!rewarded && network->CanClose()) {
      auto* overlay = runtime.FindObjectOfType<engine::platform::MediationAdOverlay>(true);
      if (overlay != nullptr && overlay->closeButton() != nullptr && overlay->closeButton()->gameObject().activeInHierarchy()) {
        const BotTime::GameWork press;
        overlay->closeButton()->Press();
      }
    }
    // Also reached while a rewarded ad plays or an interstitial cannot be closed yet: the bot just
    // waits.
    return;
  }

  // Rewarded offers, looked at once a second.
  if (now < nextOfferLook_ || now - lastOfferAt_ < kOfferSpacingSeconds) return;
  // Set before the scan, so a look that finds nothing also waits a second.
  nextOfferLook_ = now + 1.0;
  for (RewardedButtonUI* offer : engine::EnabledComponents<RewardedButtonUI>::Of(runtime)) {
    if (!offer->IsShown() || !offer->IsAvailable()) continue;
    const CurrencySOImpl* currency = offer->Reward().Currency();
    const double held = currency != nullptr ? currency->Value() : 0.0;
    // Holding 400, a reward of 90 is passed over and one of 100 is taken. Without a currency, held
    // counts as 0 and any positive amount will do.
    if (offer->Reward().Amount() <= 0 || offer->Reward().Amount() < 0.25 * held) continue;
    lastOfferAt_ = now;
    ++offersTaken_;
    if (offer->button != nullptr) {
      const BotTime::GameWork press;
      offer->button->Press();
    }
    return;
  }
  // A loot bag it stands by opens for an ad: always worth it.
  for (LootBagUI* bag : engine::EnabledComponents<LootBagUI>::Of(runtime)) {
    // Reached only when no facility offer was taken in this look.
    if (!bag->IsWatchAdsShown() || !bag->IsAvailable() || bag->m_WatchAds == nullptr) continue;
    engine::Button* button = bag->m_WatchAds->GetComponentInChildren<engine::Button>();
    if (button == nullptr) continue;
    lastOfferAt_ = now;
    ++offersTaken_;
    const BotTime::GameWork press;
    button->Press();
    return;
  }
}

}  // namespace pellora::app
