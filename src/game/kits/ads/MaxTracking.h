// Reports every ad load, load failure, impression and paid impression, with the waterfall behind it, to
// the ad tracking service: one JSON record per event, POSTed to
// "{base_url}mediation/max/app/{app}/device-type/{device_type}/event/{event_type}". Records are sent as
// the SDK reports them; a failed request is logged and dropped (nothing is retried or stored). An ad
// callback without its information sends nulls in the affected fields. Main thread only.
//
// Ads come and go all game long, so a record costs no allocation once the kit has warmed up: its text is
// written straight into a kept buffer (byte for byte what the JSON library would write of BuildRecord's
// value), the URLs are built once, and the requests are kept and sent again once they ended.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// One record as it goes, for the trace: its event and ad type, the network (null when the callback had
// none) and the record's JSON text.
struct TrackingRecord {
  std::string_view eventType;
  AdType adType;
  const std::string* networkName;
  std::string_view text;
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

  // The record of one event as a JSON value ("event_id" fresh each time, unless `eventId` is given).
  nlohmann::ordered_json BuildRecord(const std::string& eventType, AdType adType, const std::string* adUnitId,
                                     const std::string* networkName, const engine::platform::WaterfallInfo* waterfall,
                                     std::string_view eventId = {}) const;
  // The same record as compact text appended to `out`, what BuildRecord(...).dump() writes (text that is
  // not valid UTF-8 replaced), with the given event id. With `paid`, the paid record's "value" object
  // ({"revenue_precision", "revenue"}) closes it, or null when `paidInfo` is null.
  void AppendRecord(std::string& out, std::string_view eventId, std::string_view eventType, AdType adType,
                    const std::string* adUnitId, const std::string* networkName,
                    const engine::platform::WaterfallInfo* waterfall, bool paid = false,
                    const engine::platform::AdInfo* paidInfo = nullptr) const;
  std::string BuildUrl(const std::string& eventType) const;

  // Raised with each record as it goes; for the trace.
  engine::Event<const TrackingRecord&> OnRecord;

  // A kept request and whether a sequence still waits for it.
  struct Slot;

 private:
  enum Kind { kLoaded, kImpression, kPaid, kFailedToLoad, kKinds };

  void Send(Kind kind, AdType adType, const std::string* adUnitId, const std::string* networkName,
            const engine::platform::WaterfallInfo* waterfall, const engine::platform::AdInfo* paidInfo);
  std::shared_ptr<Slot> FreeSlot();

  AppTracking appTracking_;
  TrackingRequestData requestData_;
  bool isDevMode_;
  std::string deviceTypeLower_;
  std::array<std::string, kKinds> urls_;  // empty without a tracking service
  std::string record_;                    // the record being sent, its room kept
  // The requests, sent again once they ended; shared with the sequence that waits for each.
  std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace pellora
