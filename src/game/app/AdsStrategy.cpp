/*
 * Interstitials depend on an enabled flag and the time of the last full-screen ad; a shown ad or a
 * change of the flag restarts that time.
 */
#include "game/app/AdsStrategy.h"

#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"

namespace pellora {

AdsStrategy::AdsStrategy()
    : enableAds_(engine::platform::Preferences::HasKey(AdsUnlockedPlayerPrefsKey)),
      lastDisplay_(engine::Time::UnscaledTime()) {}

bool AdsStrategy::ShouldDisplayInterstitial() {
  // The gap must be exceeded: after an ad at 100 seconds, a gap of 60 refuses at 160 and allows
  // just after.
  return enableAds_ && engine::Time::UnscaledTime() - lastDisplay_ > TimeBetweenFullScreenAds;
}

void AdsStrategy::NotifyAdsDisplayed() {
  lastDisplay_ = engine::Time::UnscaledTime();
}

void AdsStrategy::SetAdsEnabled(bool enabled) {
  if (enabled == enableAds_) return;
  enableAds_ = enabled;
  if (enabled) engine::platform::Preferences::SetInt(AdsUnlockedPlayerPrefsKey, 1);
  engine::platform::Preferences::Save();
  // No interstitial right after enabling.
  lastDisplay_ = engine::Time::UnscaledTime();
  OnBannerDisplayConditionsChanged.Invoke();
}

}  // namespace pellora
