/*
 * Builds the ads objects in one Initialize call and hands requests on to the adapter of the format
 * concerned. Until then the pointers are null: queries answer false or UNDEFINED, and banner
 * requests are dropped. The SDK's answer travels from the wrapper through IsKitInitialized to the
 * AdsKitInitialized event, on which the manager waits.
 */
#include "game/kits/ads/AdsKitFacade.h"

#include <stdexcept>
#include <utility>

#include "game/kits/ads/Debugger.h"
#include "game/kits/ads/EventExecutor.h"
#include "game/kits/base/Precondition.h"

namespace pellora {

AdsKitFacade::AdsKitFacade(DeviceManager& deviceManager, EventObserver eventObserver,
                           engine::platform::MediationSdk& sdk, std::shared_ptr<const bool> sdkAlive,
                           TrackingRequestData trackingRequestData)
    : deviceManager_(deviceManager),
      eventObserver_(std::move(eventObserver)),
      sdk_(sdk),
      sdkAlive_(std::move(sdkAlive)),
      trackingRequestData_(std::move(trackingRequestData)) {}

AdsKitFacade::~AdsKitFacade() {
  // The adapters go before the wrapper they are registered with.
  rewarded_.reset();
  interstitial_.reset();
  banner_.reset();
  // consent_ and maxSetting_, which the wrapper was built with, are destroyed as members after
  // this body, so they outlive it.
  wrapper_.reset();
}

// The checks come before anything is built, so a refused call leaves the facade as it was. The
// order after them matters: the wrapper needs the consent holder and the setting, the adapters
// need the wrapper, and the SDK is started last.
void AdsKitFacade::Initialize(const AdsKitSetting* setting) {
  Precondition::CheckNotNull(setting, "The AdsKitSetting can't be null");
  // The cast gives null both for a missing publisher setting and for one of another type, so the
  // next check covers both.
  const auto* publisher = dynamic_cast<const MaxSetting*>(setting->PublisherSetting.get());
  Precondition::CheckNotNull(publisher, "The PublisherSetting of the AdsKitSetting must be a MaxSetting");
  if (wrapper_ != nullptr) throw std::logic_error("[Ads-kit] the facade is initialised once");
  EventExecutor::Instance();
  Debugger::SetLogLevel(publisher->LogLevel);
  Debugger::Info(" Initialise");

  consent_ = std::make_unique<MaxConsent>(sdk_);
  // A copy of its own, so the wrapper does not depend on how long the caller keeps the setting.
  maxSetting_ = std::make_unique<MaxSetting>(*publisher);
  wrapper_ = std::make_unique<MaxWrapper>(sdk_, sdkAlive_, *maxSetting_, *consent_, deviceManager_,
                                          trackingRequestData_);
  // Added before wrapper_->Initialize, so that an answer given during that call is not missed.
  wrapper_->OnPublisherInitialized.Add([this](bool initialized) {
    Debugger::Info(std::string("Facade Initialization : ") + (initialized ? "True" : "False"));
    // Set for a negative answer too: it means that the SDK answered, not that it succeeded. It is
    // set before the event because the manager's handler reads it when it preloads ads.
    IsKitInitialized = true;
    AdsKitInitialized.Invoke(initialized);
  });
  banner_ = std::make_unique<MaxBanner>(deviceManager_, *wrapper_, eventObserver_);
  banner_->Setup(setting->adPlacementSetting, AdPlacementType::Banner);
  interstitial_ = std::make_unique<MaxInterstitial>(deviceManager_, *wrapper_, eventObserver_);
  interstitial_->Setup(setting->adPlacementSetting, AdPlacementType::Interstitial);
  rewarded_ = std::make_unique<MaxRewardedVideo>(deviceManager_, *wrapper_, eventObserver_);
  rewarded_->Setup(setting->adPlacementSetting, AdPlacementType::RewardedVideo);
  // Comes after the three Setup calls, so the adapters know their placements by the time the SDK
  // answers.
  wrapper_->Initialize();
}

void AdsKitFacade::DisplayPublisherDebugger() {
  sdk_.ShowMediationDebugger();
}

// Before Initialize the answer is false, so no dialog is asked for without a consent holder.
bool AdsKitFacade::ShouldDisplayConsent() const {
  return consent_ != nullptr && consent_->ShouldDisplayConsent();
}

GdprStatus AdsKitFacade::GetGdprStatus() const {
  return consent_ != nullptr ? consent_->GetGdprStatus() : GdprStatus::UNDEFINED;
}

void AdsKitFacade::GrantConsentGdpr() {
  if (consent_ != nullptr) consent_->GrantConsentGdpr();
}

void AdsKitFacade::RevokeConsentGdpr() {
  if (consent_ != nullptr) consent_->RevokeConsentGdpr();
}

bool AdsKitFacade::IsBannerDisplayed(const std::string& name) const {
  return banner_ != nullptr && banner_->IsBannerDisplayed(name);
}

void AdsKitFacade::DisplayBanner(const std::string& name) {
  if (banner_ != nullptr) banner_->DisplayBanner(name);
}

void AdsKitFacade::DisplayBanner(const std::string& name, const BannerSetting& setting, std::function<void()> adLoaded) {
  if (banner_ != nullptr) banner_->DisplayBanner(name, setting, std::move(adLoaded));
}

void AdsKitFacade::HideBanner(const std::string& name) {
  if (banner_ != nullptr) banner_->HideBanner(name);
}

void AdsKitFacade::DestroyBanner(const std::string& name) {
  if (banner_ != nullptr) banner_->DestroyBanner(name);
}

void AdsKitFacade::PreLoadInterstitial(const std::string& name, std::function<void()> adFailToLoad) {
  // No callback for success is passed; whether an ad is ready is asked through
  // IsInterstitialLoaded.
  if (interstitial_ != nullptr) interstitial_->PreLoadInterstitial(name, {}, std::move(adFailToLoad));
}

bool AdsKitFacade::IsInterstitialLoaded(const std::string& name) const {
  return interstitial_ != nullptr && interstitial_->IsLoaded(name);
}

void AdsKitFacade::TryToDisplayInterstitial(const std::string& name, std::function<void(bool)> adClosed) {
  if (interstitial_ == nullptr) {
    // Without an adapter the caller still gets its answer, at once and as not shown, instead of
    // waiting for a close that cannot come.
    if (adClosed) adClosed(false);
    return;
  }
  interstitial_->TryToDisplayInterstitial(name, std::move(adClosed));
}

void AdsKitFacade::PreLoadRewardedVideo(const std::string& name) {
  PreLoadRewardedVideo(name, {}, {});
}

void AdsKitFacade::PreLoadRewardedVideo(const std::string& name, std::function<void()> adLoaded,
                                        std::function<void()> adFailToLoad) {
  if (rewarded_ == nullptr) {
    // Reported as a failed load, so that a caller waiting for one of the two callbacks can go on.
    if (adFailToLoad) adFailToLoad();
    return;
  }
  rewarded_->PreLoadRewardedVideo(name, std::move(adLoaded), std::move(adFailToLoad));
}

bool AdsKitFacade::IsRewardedVideoLoaded(const std::string& name) const {
  return rewarded_ != nullptr && rewarded_->IsLoaded(name);
}

void AdsKitFacade::DisplayRewardedVideo(const std::string& name, std::function<void(bool)> adClosed,
                                        std::function<void()> adReceivedReward) {
  if (rewarded_ == nullptr) {
    // adReceivedReward is not called on this path: no ad, no reward.
    if (adClosed) adClosed(false);
    return;
  }
  rewarded_->DisplayRewardedVideo(name, std::move(adClosed), std::move(adReceivedReward));
}

}  // namespace pellora
