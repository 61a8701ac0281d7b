// The ads kit's manager as the launch gate sees it: initialise, then show the consent dialog if the
// player has not answered it yet. The ads kit proper (banners, interstitials, rewarded ads) extends this.
#pragma once

#include <functional>

namespace pellora {

class IAdsManager {
 public:
  virtual ~IAdsManager() = default;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void DisplayGdprIfNeeded(std::function<void()> onAnswered) = 0;
};

// Until the ads kit is in: initialised at once, and no consent to ask for.
class NoAdsManager final : public IAdsManager {
 public:
  void Initialize(std::function<void()> onInitialized) override {
    if (onInitialized) onInitialized();
  }
  void DisplayGdprIfNeeded(std::function<void()> onAnswered) override {
    if (onAnswered) onAnswered();
  }
};

}  // namespace pellora
