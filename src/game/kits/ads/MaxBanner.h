// The banner adapter: creates the banner at its position on first display, shows and hides it, and
// tracks its loads, failures, impressions and revenue. The SDK refreshes and retries a banner by itself.
#pragma once

#include <functional>
#include <string>

#include "game/kits/ads/APlacement.h"

namespace pellora {

struct BannerRecord {
  std::string PlacementId;
  bool IsLoaded = false;
  bool WantToDisplay = false;
  std::function<void()> AdLoaded;
  std::function<void()> AdFailToLoad;
};

class MaxBanner final : public APlacement<BannerRecord> {
 public:
  MaxBanner(DeviceManager& deviceManager, MaxWrapper& wrapper, EventObserver eventObserver);

  void DisplayBanner(const std::string& name, const BannerSetting& setting, std::function<void()> adLoaded);
  void DisplayBanner(const std::string& name) { DisplayBanner(name, BannerSetting{}, {}); }
  void HideBanner(const std::string& name);
  bool IsBannerDisplayed(const std::string& name) const;
  void DestroyBanner(const std::string& name);

  // std::out_of_range naming "bannerPosition" for a value outside the list.
  static engine::platform::MediationBannerPosition ToSdkPosition(BannerPosition position);

 protected:
  void CreateAdPlacement(const std::string& name, std::function<void()> adLoaded,
                         std::function<void()> adFailToLoad) override;
  void AddCallbackToPlacement(BannerRecord& record, std::function<void()> adLoaded,
                              std::function<void()> adFailToLoad) override;

 private:
  void OnLoaded(const engine::platform::AdInfo& adInfo) override;
  void OnLoadFailed(const std::string& adUnitId, const engine::platform::ErrorInfo& error) override;
  void OnDisplayed(const engine::platform::AdInfo& adInfo) override;
  void OnDisplayFailed(const engine::platform::AdInfo& adInfo, const engine::platform::ErrorInfo& error) override;
  void OnHidden(const engine::platform::AdInfo& adInfo) override;
  void OnRevenuePaid(const engine::platform::AdInfo& adInfo) override;
  void OnReceivedReward(const engine::platform::AdInfo& adInfo) override;

  BannerSetting pendingSetting_;
};

}  // namespace pellora
