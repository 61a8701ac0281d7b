// Shows no ads. Bound as the game's ads service until the ads strategy is bound in its place by the game
// scene's composition root.
#pragma once

#include "game/world/IGameAdsManager.h"

namespace pellora {

class NullGameAdsManager final : public IGameAdsManager {
 public:
  void ShowInterstitial(float /*timeBetweenFullScreenAds*/) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
};

}  // namespace pellora
