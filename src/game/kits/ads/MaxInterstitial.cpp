/*
 * Turns preload and show requests for named interstitials into SDK calls, and the SDK's answers
 * into the callers' callbacks. One record per name in placementDictionary carries the state: a
 * load creates it, OnLoaded marks it loaded, TryToDisplayInterstitial marks it showing, and a
 * failed load, a failed display or a close removes it. After a removal the name has to be loaded
 * again before it can be shown.
 */
#include "game/kits/ads/MaxInterstitial.h"

#include <stdexcept>
#include <utility>

namespace pellora {

using engine::platform::AdInfo;
using engine::platform::ErrorInfo;

MaxInterstitial::MaxInterstitial(DeviceManager& deviceManager, MaxWrapper& wrapper, EventObserver eventObserver)
    : APlacement(deviceManager, wrapper, std::move(eventObserver), "MaxInterstitial") {
  wrapper_.SetAdCallbacks(engine::platform::MediationAdFormat::Interstitial, this);
}

void MaxInterstitial::PreLoadInterstitial(const std::string& name, std::function<void()> adLoaded,
                                          std::function<void()> adFailToLoad) {
  SendRequestEvent("admediation_requested_v2", name, AdType::INTERSTITIAL);
  LoadAd(name, std::move(adLoaded), std::move(adFailToLoad));
}

void MaxInterstitial::CreateAdPlacement(const std::string& name, std::function<void()> adLoaded,
                                        std::function<void()> adFailToLoad) {
  // A name without an ad unit fails at once, inside this call, and leaves no record behind.
  const std::optional<std::string> id = AdUnitIdOf(name);
  if (!id) {
    if (adFailToLoad) adFailToLoad();
    return;
  }
  InterstitialRecord record;
  record.PlacementId = *id;
  record.OnAdLoaded = std::move(adLoaded);
  record.OnAdFailedToLoad = std::move(adFailToLoad);
  // Stored before the load starts, so that an answer arriving during the SDK call would already
  // find its record.
  placementDictionary[name] = std::move(record);
  wrapper_.Sdk().LoadInterstitial(*id);
}

// Replaces both callbacks, even with empty ones: the last caller to ask for this ad hears the
// result, the earlier one no longer does.
void MaxInterstitial::AddCallbackToPlacement(InterstitialRecord& record, std::function<void()> adLoaded,
                                             std::function<void()> adFailToLoad) {
  record.OnAdLoaded = std::move(adLoaded);
  record.OnAdFailedToLoad = std::move(adFailToLoad);
}

void MaxInterstitial::TryToDisplayInterstitial(const std::string& name, std::function<void(bool)> adClosed) {
  if (!adClosed) throw std::invalid_argument("The callback adClosed in DisplayInterstitial can't be null");
  SendRequestEvent("admediation_try_to_display_v2", name, AdType::INTERSTITIAL);
  auto found = placementDictionary.find(name);
  // Refused when the name has no record, its load is still under way, or the ad is already on
  // screen. The record is left as it is, so a pending load still completes.
  if (found == placementDictionary.end() || !found->second.IsLoaded || found->second.IsShowing) {
    adClosed(false);
    return;
  }
  found->second.IsShowing = true;
  // Both outcomes share the caller's callback. Either handler removes the record before running
  // its own, so the other can no longer fire. They are set before the show call so that an
  // immediate failure is reported too.
  found->second.OnAdFailedToDisplay = [adClosed] { adClosed(false); };
  found->second.OnAdClose = [adClosed] { adClosed(true); };
  wrapper_.Sdk().ShowInterstitial(found->second.PlacementId);
}

void MaxInterstitial::OnLoaded(const AdInfo& adInfo) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a load");
  if (!name) return;
  InterstitialRecord& record = placementDictionary[*name];
  if (record.IsLoaded) return;  // told twice
  wrapper_.Tracking().AdMediationLoaded(&adInfo, AdType::INTERSTITIAL);
  // Loaded before its callback runs: a caller that shows it from the callback finds it ready.
  record.IsLoaded = true;
  // Runs a copy, because the callback may show the ad and thereby lead to the record, with the
  // function inside it, being erased.
  if (std::function<void()> loaded = record.OnAdLoaded) loaded();
  Debugger::Log("interstitial ad loaded");
}

void MaxInterstitial::OnLoadFailed(const std::string& adUnitId, const ErrorInfo& error) {
  const std::optional<std::string> name = FindByAdUnit(adUnitId, "a load failure");
  if (!name) return;
  wrapper_.Tracking().AdMediationFailedToLoaded(&error, AdType::INTERSTITIAL, adUnitId);
  // Taken out and erased before the callback runs: a caller that preloads the same name from it
  // gets a new record, which a later erase would have deleted.
  InterstitialRecord record = std::move(placementDictionary[*name]);
  placementDictionary.erase(*name);
  if (record.OnAdFailedToLoad) record.OnAdFailedToLoad();
  Debugger::Log("interstitial ad failed to load, error code " + std::to_string(error.code));
}

void MaxInterstitial::OnDisplayFailed(const AdInfo& adInfo, const ErrorInfo& error) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a display failure");
  if (!name) return;
  InterstitialRecord record = std::move(placementDictionary[*name]);
  placementDictionary.erase(*name);
  if (record.OnAdFailedToDisplay) record.OnAdFailedToDisplay();
  Debugger::Log("interstitial ad failed to display, error code " + std::to_string(error.code));
}

void MaxInterstitial::OnHidden(const AdInfo& adInfo) {
  const std::optional<std::string> name = FindByAdUnit(adInfo.adUnitId, "a close");
  if (!name) return;
  // The same order as for a failed load, so that adClosed(true) can preload the next ad under this
  // name.
  InterstitialRecord record = std::move(placementDictionary[*name]);
  placementDictionary.erase(*name);
  if (record.OnAdClose) record.OnAdClose();
  Debugger::Log("interstitial ad closed");
}

void MaxInterstitial::OnDisplayed(const AdInfo& adInfo) {
  wrapper_.Tracking().AdMediationDisplay(&adInfo, AdType::INTERSTITIAL);
}

void MaxInterstitial::OnRevenuePaid(const AdInfo& adInfo) {
  wrapper_.Tracking().AdMediationRevenuePaid(&adInfo, AdType::INTERSTITIAL);
}

void MaxInterstitial::OnReceivedReward(const AdInfo& adInfo) {
  Debugger::Error("An interstitial cannot grant a reward (ad unit " + adInfo.adUnitId + "); ignored");
}

}  // namespace pellora
