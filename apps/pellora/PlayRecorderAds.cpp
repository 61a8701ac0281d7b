// The ads in the trace: one "ad" line per step of an ad, with its format, placement and (for the game's
// requests) origin: "loaded", "failed" (a load or a display that failed), "shown" (the impression),
// "requested" (the game asked), "rewarded", "closed" (with whether it was shown). The summary counts the
// ads shown and closed by format.
#include <nlohmann/json.hpp>

#include "PlayRecorder.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceFeedback.h"
#include "engine/platform/LocalNotifications.h"
#include "game/kits/ads/AdsKitFacade.h"
#include "game/ui/GameAdsManager.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

const char* FormatOf(AdType type) {
  switch (type) {
    case AdType::INTERSTITIAL:
      return "interstitial";
    case AdType::REWARD:
      return "rewarded";
    case AdType::BANNER:
      return "banner";
  }
  return "unknown";
}

}  // namespace

bool PlayRecorder::WatchAdsKit(AdsKitFacade& facade) {
  MaxWrapper* wrapper = facade.Wrapper();
  if (wrapper == nullptr) return false;
  adsFacade_ = &facade;
  adsRecordToken_ = wrapper->MaxTrackingLayer().OnRecord.Add([this](const TrackingRecord& record) {
    const char* what = record.eventType == "admediation_loaded"           ? "loaded"
                       : record.eventType == "admediation_failed_to_load" ? "failed"
                       : record.eventType == "admediation_impression"     ? "shown"
                                                                          : nullptr;
    if (what == nullptr || !tracing_) return;  // the revenue of an impression already traced
    Json fields{{"what", what}, {"format", FormatOf(record.adType)}, {"placement", FormatOf(record.adType)}};
    if (record.networkName != nullptr) fields["network"] = *record.networkName;
    Write("ad", fields.dump());
  });
  return true;
}

void PlayRecorder::WatchGameAds(GameAdsManager& gameAds) {
  if (gameAds_ != nullptr) gameAds_->OnAdTrace.Remove(gameAdsToken_);
  gameAds_ = &gameAds;
  gameAdsToken_ = gameAds.OnAdTrace.Add([this](const AdTrace& trace) {
    if ((trace.what == "closed" && trace.shown) || (trace.what == "shown" && trace.format == "banner")) {
      ++adsShown_[trace.format];
    }
    if (trace.what == "shown" || !tracing_) return;  // the impression is traced as the SDK reports it
    const std::string what = trace.what == "closed" && !trace.shown ? "failed" : trace.what;
    Json fields{{"what", what}, {"format", trace.format}, {"placement", trace.format}};
    if (!trace.origin.empty()) fields["origin"] = trace.origin;
    if (trace.what == "closed") fields["shown"] = trace.shown;
    Write("ad", fields.dump());
  });
}

void PlayRecorder::WatchDevice(engine::Runtime& runtime) {
  deviceRuntime_ = &runtime;
  auto& feedback = runtime.System<engine::platform::DeviceFeedback>();
  deviceTokens_[0] = feedback.onVibrate.Add([this](const std::string& kind) {
    if (tracing_) Write("haptic", Json{{"type", kind}}.dump());
  });
  deviceTokens_[1] = feedback.onReviewLaunched.Add([this] { Write("review", Json{{"what", "launched"}}.dump()); });
  deviceTokens_[2] = runtime.System<engine::platform::LocalNotifications>().onChanged.Add(
      [this](const std::string& what, const engine::platform::LocalNotifications::Notification& n) {
        Write("notification",
              Json{{"what", what}, {"id", n.id}, {"title", n.title}}.dump());  // the fire time is the wall clock's
      });
}

void PlayRecorder::StopWatchingAds() {
  if (deviceRuntime_ != nullptr) {
    if (auto* feedback = deviceRuntime_->FindSystem<engine::platform::DeviceFeedback>()) {
      feedback->onVibrate.Remove(deviceTokens_[0]);
      feedback->onReviewLaunched.Remove(deviceTokens_[1]);
    }
    if (auto* notifications = deviceRuntime_->FindSystem<engine::platform::LocalNotifications>()) {
      notifications->onChanged.Remove(deviceTokens_[2]);
    }
    deviceRuntime_ = nullptr;
  }
  if (adsFacade_ != nullptr && adsFacade_->Wrapper() != nullptr) {
    adsFacade_->Wrapper()->MaxTrackingLayer().OnRecord.Remove(adsRecordToken_);
  }
  if (gameAds_ != nullptr) gameAds_->OnAdTrace.Remove(gameAdsToken_);
  adsFacade_ = nullptr;
  gameAds_ = nullptr;
}

}  // namespace pellora::app
