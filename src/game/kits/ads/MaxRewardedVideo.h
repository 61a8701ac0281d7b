// The rewarded adapter: as the interstitial one, with the caller's load callbacks and the reward. A
// record grants its reward at most once, whatever the SDK reports; adClosed(true) means the ad was shown
// and closed, whether or not it granted its reward.
#pragma once

#include <functional>
#include <string>

#include "game/kits/ads/APlacement.h"

namespace pellora {

struct RewardedRecord {
  std::string PlacementId;
  bool IsLoaded = false;
  bool IsShowing = false;  // a second show of the same ad is refused
  bool RewardGranted = false;
  std::function<void()> OnAdLoaded;
  std::function<void()> OnAdFailedToLoad;
  std::function<void()> OnAdFailedToDisplay;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdReceivedReward;
};

class MaxRewardedVideo final : public APlacement<RewardedRecord> {
 public:
  MaxRewardedVideo(DeviceManager& deviceManager, MaxWrapper& wrapper, EventObserver eventObserver);

  void PreLoadRewardedVideo(const std::string& name, std::function<void()> adLoaded = {},
                            std::function<void()> adFailToLoad = {});
  // adClosed must not be empty; adReceivedReward may be.
  void DisplayRewardedVideo(const std::string& name, std::function<void(bool)> adClosed,
                            std::function<void()> adReceivedReward);

 protected:
  void CreateAdPlacement(const std::string& name, std::function<void()> adLoaded,
                         std::function<void()> adFailToLoad) override;
  void AddCallbackToPlacement(RewardedRecord& record, std::function<void()> adLoaded,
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
