// The game's pacing rules as the ads kit asks them: whether an interstitial may show now, whether a
// banner may show, and the notice that a full-screen ad was shown and closed.
#pragma once

#include "engine/core/Event.h"

namespace pellora {

class IAdsStrategy {
 public:
  virtual ~IAdsStrategy() = default;
  // Raised when CanDisplayBanner may have changed.
  engine::Event<> OnBannerDisplayConditionsChanged;
  virtual bool ShouldDisplayInterstitial() = 0;
  virtual void NotifyAdsDisplayed() = 0;
  virtual bool CanDisplayBanner() = 0;
};

}  // namespace pellora
