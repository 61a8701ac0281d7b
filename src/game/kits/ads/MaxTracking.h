// Reports every ad load, load failure, impression and paid impression, with the waterfall behind it, to
// the ad tracking service: one JSON record per event, POSTed to
// "{base_url}mediation/max/app/{app}/device-type/{device_type}/event/{event_type}". Records are sent as
// the SDK reports them; a failed request is logged and dropped (nothing is retried or stored). An ad
// callback without its information sends nulls in the affected fields. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/platform/MediationSdk.h"
#include "game/kits/ads/AdsTypes.h"

namespace pellora {

struct AppTracking {
  std::string InstallationID;
  std::string AppId;       // lower case
  std::string DeviceType;  // the runtime's name, e.g. "Android"
};

struct TrackingRequestData {
  static constexpr const char* kPathTemplate =
      "{base_url}mediation/max/app/{app}/device-type/{device_type}/event/{event_type}";
  std::string productionBaseUrl;
  std::string developmentBaseUrl;
};

class IAdsKitTracking {
 public:
  virtual ~IAdsKitTracking() = default;
  virtual void AdMediationLoaded(const engine::platform::AdInfo* adInfo, AdType adType) = 0;
  virtual void AdMediationDisplay(const engine::platform::AdInfo* adInfo, AdType adType) = 0;
  virtual void AdMediationRevenuePaid(const engine::platform::AdInfo* adInfo, AdType adType) = 0;
  virtual void AdMediationFailedToLoaded(const engine::platform::ErrorInfo* errorInfo, AdType adType,
                                         const std::string& adUnitId) = 0;
};

class MaxTracking final : public IAdsKitTracking {
 public:
  static constexpr const char* kSdkVersion = "6.1.9";
  static constexpr int kFormatVersion = 1;

  MaxTracking(AppTracking appTracking, TrackingRequestData requestData, bool isDevMode);
  ~MaxTracking() override;

  void AdMediationLoaded(const engine::platform::AdInfo* adInfo, AdType adType) override;
  void AdMediationDisplay(const engine::platform::AdInfo* adInfo, AdType adType) override;
  void AdMediationRevenuePaid(const engine::platform::AdInfo* adInfo, AdType adType) override;
  void AdMediationFailedToLoaded(const engine::platform::ErrorInfo* errorInfo, AdType adType,
                                 const std::string& adUnitId) override;

  // The record of one event, as sent ("event_id" fresh each time).
  nlohmann::ordered_json BuildRecord(const std::string& eventType, AdType adType, const std::string* adUnitId,
                                     const std::string* networkName, const engine::platform::WaterfallInfo* waterfall) const;
  std::string BuildUrl(const std::string& eventType) const;

  // Raised with each record as it goes (event type, ad type and the record); for the trace.
  engine::Event<const std::string&, AdType, const nlohmann::ordered_json&> OnRecord;

 private:
  void Send(const std::string& eventType, AdType adType, const nlohmann::ordered_json& record);

  AppTracking appTracking_;
  TrackingRequestData requestData_;
  bool isDevMode_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace pellora
