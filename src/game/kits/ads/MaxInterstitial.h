// The interstitial adapter: preloads with a request event, shows a loaded ad and reports how it ended.
// Loaded ads are tracked ("loaded", "display", "revenue", "failed to load"). The kit never retries a
// failed load by itself: the manager preloads again after the consent phase and after every attempt.
#pragma once

#include <functional>
#include <string>

#include "game/kits/ads/APlacement.h"

namespace pellora {

struct InterstitialRecord {
  std::string PlacementId;
  bool IsLoaded = false;
  bool IsShowing = false;  // a second show of the same ad is refused
  std::function<void()> OnAdLoaded;
  std::function<void()> OnAdFailedToLoad;
  std::function<void()> OnAdFailedToDisplay;
  std::function<void()> OnAdClose;
};

class MaxInterstitial final : public APlacement<InterstitialRecord> {
 public:
  MaxInterstitial(DeviceManager& deviceManager, MaxWrapper& wrapper, EventObserver eventObserver);

  void PreLoadInterstitial(const std::string& name, std::function<void()> adLoaded = {},
                           std::function<void()> adFailToLoad = {});
  // adClosed(true) once a shown ad has closed, adClosed(false) when none could show. Must not be empty.
  void TryToDisplayInterstitial(const std::string& name, std::function<void(bool)> adClosed);

 protected:
  void CreateAdPlacement(const std::string& name, std::function<void()> adLoaded,
                         std::function<void()> adFailToLoad) override;
  void AddCallbackToPlacement(InterstitialRecord& record, std::function<void()> adLoaded,
                              std::function<void()> adFailToLoad) override;

 private:
  void OnLoaded(const engine::platform::AdInfo& adInfo) override;
  void OnLoadFailed(const std::string& adUnitId, const engine::platform::ErrorInfo& error) override;
  void OnDisplayed(const engine::platform::AdInfo& adInfo) override;
  void OnDisplayFailed(const engine::platform::AdInfo& adInfo, const engine::platform::ErrorInfo& error) override;
  void OnHidden(const engine::platform::AdInfo& adInfo) override;
  void OnRevenuePaid(const engine::platform::AdInfo& adInfo) override;
  void OnReceivedReward(const engine::platform::AdInfo& adInfo) override;
};

}  // namespace pellora
