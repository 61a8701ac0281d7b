/*
 * Runs named rewarded ads from preload to close and passes the reward on separately from the
 * close. Each name has one record in placementDictionary: loading creates it, DisplayRewardedVideo
 * fills in the callbacks for the show, and a failed load, a failed display or a close removes it.
 * A reward leaves the record in place, since the close still needs it. The caller may thus hear of
 * the reward first and of adClosed(true) afterwards, and must preload again for the next show.
 */
#include "game/kits/ads/MaxRewardedVideo.h"

#include <stdexcept>
#include <utility>

namespace pellora {

using engine::platform::AdInfo;
using engine::platform::ErrorInfo;

MaxRewardedVideo::MaxRewardedVideo(DeviceManager& deviceManager, MaxWrapper& wrapper, EventObserver eventObserver)
    : APlacement(deviceManager, wrapper, std::move(eventObserver), "MaxRewardedVideo") {
  wrapper_.SetAdCallbacks(engine::platform::MediationAdFormat::Rewarded, this);
}

void MaxRewardedVideo::PreLoadRewardedVideo(const std::string& name, std::function<void()> adLoaded,
                                            std::function<void()> adFailToLoad) {
  // The request event goes out before the name is looked up, so a preload that fails for want of
  // an ad unit is counted as a request as well.
  SendRequestEvent("admediation_requested_v2", name, AdType::REWARD);
  LoadAd(name, std::move(adLoaded), std::move(adFailToLoad));
}

void MaxRewardedVideo::CreateAdPlacement(const std::string& name, std::function<void()> adLoaded,
                                         std::function<void()> adFailToLoad) {
  const std::optional<std::string> id = AdUnitIdOf(name);
  if (!id) {
    if (adFailToLoad) adFailToLoad();
    return;
  }
  RewardedRecord record;
  record.PlacementId = *id;
  record.OnAdLoaded = std::move(adLoaded);
  record.OnAdFailedToLoad = std::move(adFailToLoad);
  // The record has to be in the dictionary before the SDK is asked, as the load handlers find
  // their callbacks through it.
  placementDictionary[name] = std::move(record);
  wrapper_.Sdk().LoadRewardedAd(*id);
}

void MaxRewardedVideo::AddCallbackToPlacement(RewardedRecord& record, std::function<void()> adLoaded,
                                              std::function<void()> adFailToLoad) {
  record.OnAdLoaded = std::move(adLoaded);
  record.OnAdFailedToLoad = std::move(adFailToLoad);
}

void MaxRewardedVideo::DisplayRewardedVideo(const std::string& name, std::function<void(bool)> adClosed,
                                            std::function<void()> adReceivedReward) {
  // Checked first, so a call without adClosed sends no event and changes no record.
  if (!adClosed) throw std::invalid_argument("The callback adClosed in DisplayRewardedVideo can't be null");
  SendRequestEvent("admediation_try_to_display_v2", name, AdType::REWARD);
  auto found = placementDictionary.find(name);
  // A missing, still loading or already showing ad answers adClosed(false) within this call; the
  // attempt has been reported by then.
  if (found == placementDictionary.end() || !found->second.IsLoaded || found->second.IsShowing) {
    adClosed(false);
    return;
  }
  found->second.IsShowing = true;
  // The callbacks below capture the name by value, because they run long after the caller's string
  // may be gone.
  found->second.OnAdFailedToDisplay = [adClosed, name] {
    Debugger::Log("Rewarded Video failed to display with Name : " + name);
    adClosed(false);
  };
  found->second.OnAdClosed = [adClosed, name] {
    Debugger::Log("Rewarded Video closed with Name : " + name);
    adClosed(true);
  };
  // Wrapped even when adReceivedReward is empty, so that the reward is still logged; the inner
  // check keeps the empty function from being called, which would throw.
  found->second.OnAdReceivedReward = [adReceivedReward, name] {
    Debugger::Log("Rewarded Video reward with Name : " + name);
    if (adReceivedReward) adReceivedReward();
  };
  wrapper_.Sdk().ShowRewardedAd(found->second.PlacementId);
}

void MaxRewardedVideo::OnLoaded(const AdInfo& adInfo) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a load");
  if (!name) return;
  RewardedRecord& record = placementDictionary[*name];
  // Leaves before tracking, so a repeated report neither counts the load twice nor calls the
  // caller twice.
  if (record.IsLoaded) return;  // told twice
  wrapper_.Tracking().AdMediationLoaded(&adInfo, AdType::REWARD);
  record.IsLoaded = true;
  // A copy again: showing the ad from inside the callback can end in the record being erased while
  // its function is still running.
  if (std::function<void()> loaded = record.OnAdLoaded) loaded();
  Debugger::Log("rewarded ad loaded");
}

void MaxRewardedVideo::OnLoadFailed(const std::string& adUnitId, const ErrorInfo& error) {
  const std::optional<std::string> name = FindByAdUnit(adUnitId, "a load failure");
  if (!name) return;
  wrapper_.Tracking().AdMediationFailedToLoaded(&error, AdType::REWARD, adUnitId);
  // The record leaves the dictionary before the caller is told, which lets the callback start a
  // new load under the same name without losing it to the erase.
  RewardedRecord record = std::move(placementDictionary[*name]);
  placementDictionary.erase(*name);
  if (record.OnAdFailedToLoad) record.OnAdFailedToLoad();
  Debugger::Log("rewarded ad failed to load, error code " + std::to_string(error.code));
}

void MaxRewardedVideo::OnDisplayFailed(const AdInfo& adInfo, const ErrorInfo& error) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a display failure");
  if (!name) return;
  RewardedRecord record = std::move(placementDictionary[*name]);
  placementDictionary.erase(*name);
  if (record.OnAdFailedToDisplay) record.OnAdFailedToDisplay();
  Debugger::Log("rewarded ad failed to display, error code " + std::to_string(error.code));
}

void MaxRewardedVideo::OnHidden(const AdInfo& adInfo) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a close");
  if (!name) return;
  // Dropping the record also drops RewardGranted, so the next ad loaded under this name can grant
  // its own reward.
  RewardedRecord record = std::move(placementDictionary[*name]);
  placementDictionary.erase(*name);
  if (record.OnAdClosed) record.OnAdClosed();
}

void MaxRewardedVideo::OnReceivedReward(const AdInfo& adInfo) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a reward");
  if (!name) return;
  RewardedRecord& record = placementDictionary[*name];
  if (record.RewardGranted) {
    Debugger::Error("The SDK granted the reward of " + *name + " twice; it is given once");
    return;
  }
  // Set before the callback runs, so a second report arriving while the caller is still handling
  // the first is refused too.
  record.RewardGranted = true;
  Debugger::Log("Rewarded Video ad received reward with Name : " + *name);
  if (std::function<void()> reward = record.OnAdReceivedReward) reward();
}

void MaxRewardedVideo::OnDisplayed(const AdInfo& adInfo) {
  wrapper_.Tracking().AdMediationDisplay(&adInfo, AdType::REWARD);
}

void MaxRewardedVideo::OnRevenuePaid(const AdInfo& adInfo) {
  wrapper_.Tracking().AdMediationRevenuePaid(&adInfo, AdType::REWARD);
}

}  // namespace pellora
