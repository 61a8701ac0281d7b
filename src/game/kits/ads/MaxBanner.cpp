/*
 * Keeps one record per placement name and steers the SDK's banner from it. The first display
 * request creates the record and the SDK banner; later requests and hides change WantToDisplay and
 * show or hide that same banner. The SDK's load callbacks come back by ad unit id, are matched to
 * a name, and then update the record and run the waiting callback. WantToDisplay holds the wish
 * and IsLoaded the SDK's answer, so a banner hidden while it loads is not shown when the load
 * arrives.
 */
#include "game/kits/ads/MaxBanner.h"

#include <stdexcept>
#include <utility>

namespace pellora {

using engine::platform::AdInfo;
using engine::platform::ErrorInfo;
using engine::platform::MediationBannerPosition;

MaxBanner::MaxBanner(DeviceManager& deviceManager, MaxWrapper& wrapper, EventObserver eventObserver)
    : APlacement(deviceManager, wrapper, std::move(eventObserver), "MaxBanner") {
  wrapper_.SetAdCallbacks(engine::platform::MediationAdFormat::Banner, this);
}

MediationBannerPosition MaxBanner::ToSdkPosition(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top:
      return MediationBannerPosition::TopCenter;
    case BannerPosition::Bottom:
      return MediationBannerPosition::BottomCenter;
    case BannerPosition::TopLeft:
      return MediationBannerPosition::TopLeft;
    case BannerPosition::TopRight:
      return MediationBannerPosition::TopRight;
    case BannerPosition::BottomLeft:
      return MediationBannerPosition::BottomLeft;
    case BannerPosition::BottomRight:
      return MediationBannerPosition::BottomRight;
    case BannerPosition::Center:
      return MediationBannerPosition::Centered;
  }
  // Reached when an integer outside 0 to 6 was cast to the enum, for example 7.
  throw std::out_of_range("bannerPosition");
}

void MaxBanner::DisplayBanner(const std::string& name, const BannerSetting& setting, std::function<void()> adLoaded) {
  auto found = placementDictionary.find(name);
  if (found == placementDictionary.end()) {
    // CreateAdPlacement's signature has no room for the setting, so it is passed through this
    // member and must be stored before the call. An existing banner keeps the position and colour
    // it was created with, because the setting is not read again below.
    pendingSetting_ = setting;
    CreateAdPlacement(name, std::move(adLoaded), {});
    return;
  }
  BannerRecord& record = found->second;
  record.WantToDisplay = true;
  if (record.IsLoaded) {
    wrapper_.Sdk().ShowBanner(record.PlacementId);
    if (adLoaded) adLoaded();
  } else {
    Debugger::Log(name + " Banner is loading");
    // OnLoaded runs this callback once the load arrives; it replaces one that is still waiting.
    record.AdLoaded = std::move(adLoaded);
  }
}

void MaxBanner::CreateAdPlacement(const std::string& name, std::function<void()> adLoaded,
                                  std::function<void()> adFailToLoad) {
  const std::optional<std::string> id = AdUnitIdOf(name);
  if (!id) {
    if (adFailToLoad) adFailToLoad();
    return;
  }
  MediationBannerPosition position;
  // A bad position must not cost the banner: 7, for instance, throws in ToSdkPosition, is logged,
  // and ends as BottomCenter.
  try {
    position = ToSdkPosition(pendingSetting_.BannerPosition);
  } catch (const std::out_of_range&) {
    Debugger::Error("The banner position " + std::to_string(static_cast<int>(pendingSetting_.BannerPosition)) +
                    " is not one of the list (bannerPosition); the banner goes to the bottom");
    position = MediationBannerPosition::BottomCenter;
  }
  BannerRecord record;
  record.PlacementId = *id;
  record.AdLoaded = std::move(adLoaded);
  record.AdFailToLoad = std::move(adFailToLoad);
  record.WantToDisplay = true;
  // Stored before the SDK is told of the ad unit, so that a load callback finds the record with
  // its wish and callbacks in place.
  placementDictionary[name] = std::move(record);
  auto& sdk = wrapper_.Sdk();
  sdk.CreateBanner(*id, position);
  sdk.SetBannerExtraParameter(*id, "adaptive_banner", "false");
  const Color& c = pendingSetting_.BannerBgColor;
  sdk.SetBannerBackgroundColor(*id, c.r, c.g, c.b, c.a);
  sdk.ShowBanner(*id);
  Debugger::Log("Create Banner " + name);
}

void MaxBanner::AddCallbackToPlacement(BannerRecord& record, std::function<void()> adLoaded,
                                       std::function<void()> adFailToLoad) {
  record.AdLoaded = std::move(adLoaded);
  record.AdFailToLoad = std::move(adFailToLoad);
}

void MaxBanner::HideBanner(const std::string& name) {
  auto found = placementDictionary.find(name);
  // Hiding an unknown or already hidden banner does nothing, so repeated calls are harmless.
  if (found == placementDictionary.end() || !found->second.WantToDisplay) return;
  wrapper_.Sdk().HideBanner(found->second.PlacementId);
  found->second.WantToDisplay = false;
  Debugger::Log(name + " Banner is Hide");
}

// Reports the wish, not what is on screen: true from the display request on, even while the banner
// is still loading.
bool MaxBanner::IsBannerDisplayed(const std::string& name) const {
  auto found = placementDictionary.find(name);
  return found != placementDictionary.end() && found->second.WantToDisplay;
}

void MaxBanner::DestroyBanner(const std::string& name) {
  auto found = placementDictionary.find(name);
  // A banner that has not loaded yet is left alone and keeps its record. Once erased, the next
  // DisplayBanner creates the banner anew.
  if (found == placementDictionary.end() || !found->second.IsLoaded) return;
  wrapper_.Sdk().DestroyBanner(found->second.PlacementId);
  placementDictionary.erase(found);
  Debugger::Log(name + " has been destroy");
}

void MaxBanner::OnLoaded(const AdInfo& adInfo) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a banner load");
  if (!name) return;
  BannerRecord& record = placementDictionary[*name];
  Debugger::Log("Banner has finish to load");
  // The SDK reports a load again at each refresh. Only the first one may show the banner and track
  // an impression; later ones just track the load.
  const bool first = !record.IsLoaded;
  record.IsLoaded = true;
  wrapper_.Tracking().AdMediationLoaded(&adInfo, AdType::BANNER);
  // The load callback: shown now when it is wanted (the impression), and the caller told.
  Debugger::Log(*name + "Banner has load");
  if (record.WantToDisplay && first) {
    wrapper_.Sdk().ShowBanner(record.PlacementId);
    wrapper_.Tracking().AdMediationDisplay(&adInfo, AdType::BANNER);
  }
  // Taken out of the record before it runs, so it fires once and may itself request or destroy the
  // banner without touching a callback in use.
  if (std::function<void()> loaded = std::exchange(record.AdLoaded, {})) loaded();
}

void MaxBanner::OnLoadFailed(const std::string& adUnitId, const ErrorInfo& error) {
  const std::optional<std::string> name = FindByAdUnit(adUnitId, "a banner load failure");
  if (!name) return;
  wrapper_.Tracking().AdMediationFailedToLoaded(&error, AdType::BANNER, adUnitId);
  Debugger::Log("Banner has failed to load");
  // A copy is called and the record keeps its own, so each further failed attempt reports again,
  // while AdLoaded goes on waiting for a later success.
  if (std::function<void()> failed = placementDictionary[*name].AdFailToLoad) failed();
}

void MaxBanner::OnRevenuePaid(const AdInfo& adInfo) {
  wrapper_.Tracking().AdMediationRevenuePaid(&adInfo, AdType::BANNER);
}

// The impression is already tracked in OnLoaded; tracking it here too would count it twice.
void MaxBanner::OnDisplayed(const AdInfo& /*adInfo*/) {}

void MaxBanner::OnDisplayFailed(const AdInfo& adInfo, const ErrorInfo& error) {
  Debugger::Log("Banner " + adInfo.adUnitId + " failed to display, error code " + std::to_string(error.code));
}

void MaxBanner::OnHidden(const AdInfo& /*adInfo*/) {}

void MaxBanner::OnReceivedReward(const AdInfo& adInfo) {
  Debugger::Error("A banner cannot grant a reward (ad unit " + adInfo.adUnitId + "); ignored");
}

}  // namespace pellora
