#include "game/kits/ads/MaxTracking.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Sequence.h"
#include "engine/platform/RandomUuid.h"
#include "engine/platform/WebRequest.h"
#include "game/kits/ads/Debugger.h"
#include "game/kits/ads/EventExecutor.h"

namespace pellora {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

nlohmann::ordered_json NetworkResponses(const engine::platform::WaterfallInfo& waterfall) {
  nlohmann::ordered_json responses = nlohmann::ordered_json::array();
  for (const auto& response : waterfall.networkResponses) {
    nlohmann::ordered_json entry;
    entry["ad_load_state"] = static_cast<int>(response.adLoadState);
    entry["mediated_network"] = {{"name", response.mediatedNetwork.name},
                                 {"adapter_class_name", response.mediatedNetwork.adapterClassName},
                                 {"adapter_version", response.mediatedNetwork.adapterVersion},
                                 {"sdk_version", response.mediatedNetwork.sdkVersion}};
    nlohmann::ordered_json credentials = nlohmann::ordered_json::object();
    for (const auto& [key, value] : response.credentials) credentials[key] = value;
    entry["credentials"] = std::move(credentials);
    entry["latency"] = response.latencyMillis;
    if (response.error) {
      entry["ad_error"] = {{"code", response.error->first}, {"message", response.error->second}};
    } else {
      entry["ad_error"] = nullptr;
    }
    responses.push_back(std::move(entry));
  }
  return responses;
}

// Waits for the request on the kit's executor, then logs how it ended.
engine::Sequence AwaitTracking(std::shared_ptr<engine::platform::WebRequest> request) {
  co_await engine::WaitUntil([r = request.get()] { return r->IsDone(); });
  if (request->Result() == engine::platform::WebRequestResult::Success) {
    Debugger::Log(std::string("ADTRACKING result ") + engine::platform::ToString(request->Result()));
  } else {
    Debugger::Log("ADTRACKING failed: " + request->Error());
  }
  request->Dispose();
}

}  // namespace

MaxTracking::MaxTracking(AppTracking appTracking, TrackingRequestData requestData, bool isDevMode)
    : appTracking_(std::move(appTracking)), requestData_(std::move(requestData)), isDevMode_(isDevMode) {}

MaxTracking::~MaxTracking() = default;

std::string MaxTracking::BuildUrl(const std::string& eventType) const {
  std::string url = TrackingRequestData::kPathTemplate;
  Replace(url, "{base_url}", isDevMode_ ? requestData_.developmentBaseUrl : requestData_.productionBaseUrl);
  Replace(url, "{app}", appTracking_.AppId);
  Replace(url, "{device_type}", Lower(appTracking_.DeviceType));
  Replace(url, "{event_type}", eventType);
  return url;
}

nlohmann::ordered_json MaxTracking::BuildRecord(const std::string& eventType, AdType adType,
                                                const std::string* adUnitId, const std::string* networkName,
                                                const engine::platform::WaterfallInfo* waterfall) const {
  nlohmann::ordered_json record;
  record["event_id"] = engine::platform::RandomUuidV4();
  record["installation_id"] = appTracking_.InstallationID;
  record["app_key"] = appTracking_.AppId;
  record["device_type"] = Lower(appTracking_.DeviceType);
  record["event_type"] = eventType;
  record["ad_type"] = ToEventName(adType);
  record["ad_unit_id"] = adUnitId != nullptr ? nlohmann::ordered_json(*adUnitId) : nlohmann::ordered_json();
  record["network_name"] = networkName != nullptr ? nlohmann::ordered_json(*networkName) : nlohmann::ordered_json();
  record["latency"] = waterfall != nullptr ? nlohmann::ordered_json(waterfall->latencyMillis) : nlohmann::ordered_json();
  record["sdk_version"] = kSdkVersion;
  record["format_version"] = kFormatVersion;
  record["network_responses"] = waterfall != nullptr ? NetworkResponses(*waterfall) : nlohmann::ordered_json();
  return record;
}

void MaxTracking::AdMediationLoaded(const engine::platform::AdInfo* adInfo, AdType adType) {
  Send("admediation_loaded", adType, BuildRecord("admediation_loaded", adType, adInfo ? &adInfo->adUnitId : nullptr,
                                         adInfo ? &adInfo->networkName : nullptr, adInfo ? &adInfo->waterfall : nullptr));
}

void MaxTracking::AdMediationDisplay(const engine::platform::AdInfo* adInfo, AdType adType) {
  Send("admediation_impression", adType,
       BuildRecord("admediation_impression", adType, adInfo ? &adInfo->adUnitId : nullptr,
                   adInfo ? &adInfo->networkName : nullptr, adInfo ? &adInfo->waterfall : nullptr));
}

void MaxTracking::AdMediationRevenuePaid(const engine::platform::AdInfo* adInfo, AdType adType) {
  nlohmann::ordered_json record =
      BuildRecord("admediation_paid", adType, adInfo ? &adInfo->adUnitId : nullptr,
                  adInfo ? &adInfo->networkName : nullptr, adInfo ? &adInfo->waterfall : nullptr);
  if (adInfo != nullptr) {
    record["value"] = {{"revenue_precision", adInfo->revenuePrecision}, {"revenue", adInfo->revenue}};
  } else {
    record["value"] = nullptr;
  }
  Send("admediation_paid", adType, record);
}

void MaxTracking::AdMediationFailedToLoaded(const engine::platform::ErrorInfo* errorInfo, AdType adType,
                                            const std::string& adUnitId) {
  Send("admediation_failed_to_load", adType,
       BuildRecord("admediation_failed_to_load", adType, &adUnitId, nullptr,
                   errorInfo != nullptr ? &errorInfo->waterfall : nullptr));
}

void MaxTracking::Send(const std::string& eventType, AdType adType, const nlohmann::ordered_json& record) {
  const std::string body = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  Debugger::Log("ADTRACKING " + body);
  OnRecord.Invoke(eventType, adType, record);
  const std::string base = isDevMode_ ? requestData_.developmentBaseUrl : requestData_.productionBaseUrl;
  if (base.empty()) return;  // no tracking service configured
  const std::string url = BuildUrl(eventType);
  Debugger::Log("ADTRACKING url " + url);
  auto request = std::make_shared<engine::platform::WebRequest>(url, "POST");
  request->SetUploadData(body, "application/json");
  request->SetRequestHeader("Content-Type", "application/json");
  request->SetTimeout(30);
  request->Send();
  EventExecutor::Instance().StartSequence(AwaitTracking(std::move(request)));
}

}  // namespace pellora
