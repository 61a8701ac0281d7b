/*
 * Turns each ad event into one JSON record, raises it on OnRecord and POSTs it to the tracking
 * service. The AdMediation methods pick the fields out of the SDK's data and hand them to Send,
 * which writes the text into record_, takes a free slot and starts a sequence that frees the slot
 * when the request ends. The record exists in two forms, as a JSON value from BuildRecord and as
 * text from AppendRecord, whose fields and order must stay the same. URLs are built once in the
 * constructor; an empty one means that records are raised but not sent.
 */
#include "game/kits/ads/MaxTracking.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Sequence.h"
#include "engine/platform/RandomUuid.h"
#include "engine/platform/WebRequest.h"
#include "game/kits/events/Event.h"
#include "game/kits/ads/Debugger.h"
#include "game/kits/ads/EventExecutor.h"

namespace pellora {
namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Replaces the first occurrence only, which is enough as each placeholder stands once in the path
// template. Text without the placeholder stays as it is.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

nlohmann::ordered_json NetworkResponses(const engine::platform::WaterfallInfo& waterfall) {
  // Made an array explicitly: a default value is null, and a waterfall without responses has to
  // give [] here. The credentials object below is made the same way, to give {}.
  nlohmann::ordered_json responses = nlohmann::ordered_json::array();
  for (const auto& response : waterfall.networkResponses) {
    nlohmann::ordered_json entry;
    entry["ad_load_state"] = static_cast<int>(response.adLoadState);
    // Each inner pair starts with a string, so the JSON library reads the whole list as an object,
    // not as an array of arrays.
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

const char* EventTypeOf(int kind) {
  // Indexed by Kind, so the order must follow that enum: kPaid is 2 and gives "admediation_paid".
  // The index is not checked, and kKinds is the count, not a valid kind.
  static constexpr const char* kTypes[] = {"admediation_loaded", "admediation_impression", "admediation_paid",
                                           "admediation_failed_to_load"};
  return kTypes[kind];
}

// Only a null pointer becomes null; an empty string is written as "".
void AppendNullable(std::string& out, const std::string* text) {
  if (text != nullptr) {
    AppendJsonString(out, *text);
  } else {
    out += "null";
  }
}

// The key is written without escaping, so it must be a plain literal free of quotes, backslashes
// and control characters. Callers pass the result of out += ',' or out += '{', which is out
// itself, to put the separator in front.
void AppendKey(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

// The credentials as the JSON object assigning them one by one makes of them: a key given twice keeps its
// first place and its last value.
void AppendCredentials(std::string& out, const std::vector<std::pair<std::string, std::string>>& credentials) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < credentials.size(); ++i) {
    const std::string& key = credentials[i].first;
    bool seen = false;
    // For a=1, b=2, a=3 the first a finds no earlier twin and takes the value 3 from the search
    // ahead, b keeps 2, and the last a is skipped as seen: {"a":"3","b":"2"}. Comparing in place
    // avoids building a lookup table for each record.
    for (std::size_t j = 0; j < i && !seen; ++j) seen = credentials[j].first == key;
    if (seen) continue;
    const std::string* value = &credentials[i].second;
    for (std::size_t j = i + 1; j < credentials.size(); ++j) {
      if (credentials[j].first == key) value = &credentials[j].second;
    }
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, key);
    out += ':';
    AppendJsonString(out, *value);
  }
  out += '}';
}

// The text twin of NetworkResponses: a field added, renamed or moved in one has to change in the
// other.
void AppendNetworkResponses(std::string& out, const engine::platform::WaterfallInfo& waterfall) {
  out += '[';
  bool first = true;
  for (const auto& response : waterfall.networkResponses) {
    if (!first) out += ',';
    first = false;
    AppendKey(out += '{', "ad_load_state");
    AppendJsonInteger(out, static_cast<int>(response.adLoadState));
    AppendKey(out += ',', "mediated_network");
    AppendKey(out += '{', "name");
    AppendJsonString(out, response.mediatedNetwork.name);
    AppendKey(out += ',', "adapter_class_name");
    AppendJsonString(out, response.mediatedNetwork.adapterClassName);
    AppendKey(out += ',', "adapter_version");
    AppendJsonString(out, response.mediatedNetwork.adapterVersion);
    AppendKey(out += ',', "sdk_version");
    AppendJsonString(out, response.mediatedNetwork.sdkVersion);
    // The brace closes "mediated_network", so the credentials become its sibling within the
    // response.
    AppendKey(out += "},", "credentials");
    AppendCredentials(out, response.credentials);
    AppendKey(out += ',', "latency");
    AppendJsonInteger(out, response.latencyMillis);
    AppendKey(out += ',', "ad_error");
    if (response.error) {
      AppendKey(out += '{', "code");
      AppendJsonInteger(out, response.error->first);
      AppendKey(out += ',', "message");
      AppendJsonString(out, response.error->second);
      out += '}';
    } else {
      out += "null";
    }
    out += '}';
  }
  out += ']';
}

}  // namespace

struct MaxTracking::Slot {
  std::unique_ptr<engine::platform::WebRequest> request;
  bool busy = false;
};

namespace {

// Waits for the request on the kit's executor, logs how it ended and hands the slot back.
engine::Sequence AwaitTracking(std::shared_ptr<MaxTracking::Slot> slot) {
  // The raw pointer is enough here, because the coroutine holds its own shared_ptr for as long as
  // it waits, even if the tracker is destroyed meanwhile.
  co_await engine::WaitUntil([s = slot.get()] { return s->request->IsDone(); });
  const engine::platform::WebRequest& request = *slot->request;
  if (Debugger::GetLogLevel() == KitLogLevel::LOG) {
    if (request.Result() == engine::platform::WebRequestResult::Success) {
      Debugger::Log(std::string("ADTRACKING result ") + engine::platform::ToString(request.Result()));
    } else {
      Debugger::Log("ADTRACKING failed: " + request.Error());
    }
  }
  // Comes last: once the slot is free, Send may reset the request, so its result and error must
  // have been read before.
  slot->busy = false;
}

}  // namespace

MaxTracking::MaxTracking(AppTracking appTracking, TrackingRequestData requestData, bool isDevMode)
    : appTracking_(std::move(appTracking)),
      requestData_(std::move(requestData)),
      isDevMode_(isDevMode),
      deviceTypeLower_(Lower(appTracking_.DeviceType)) {
  const std::string& base = isDevMode_ ? requestData_.developmentBaseUrl : requestData_.productionBaseUrl;
  // Without a base URL the entries stay empty, which is how Send knows that there is nowhere to
  // post.
  if (!base.empty()) {
    for (int kind = 0; kind < kKinds; ++kind) urls_[kind] = BuildUrl(EventTypeOf(kind));
  }
}

MaxTracking::~MaxTracking() {
  // A request still on its way is let go of: nothing is retried, and no one would read its answer.
  for (const std::shared_ptr<Slot>& slot : slots_) {
    if (slot->busy) slot->request->Abort();
  }
}

// The template has no slash after {base_url}, so the base must end with one. For app "a.b" on
// "Android", a load gives the base followed by
// "mediation/max/app/a.b/device-type/android/event/admediation_loaded".
std::string MaxTracking::BuildUrl(const std::string& eventType) const {
  std::string url = TrackingRequestData::kPathTemplate;
  Replace(url, "{base_url}", isDevMode_ ? requestData_.developmentBaseUrl : requestData_.productionBaseUrl);
  Replace(url, "{app}", appTracking_.AppId);
  Replace(url, "{device_type}", deviceTypeLower_);
  Replace(url, "{event_type}", eventType);
  return url;
}

nlohmann::ordered_json MaxTracking::BuildRecord(const std::string& eventType, AdType adType,
                                                const std::string* adUnitId, const std::string* networkName,
                                                const engine::platform::WaterfallInfo* waterfall,
                                                std::string_view eventId) const {
  // The ordered type keeps the keys in the order they are assigned, which the comparison with
  // AppendRecord's text depends on. A default-constructed value stands for null in the fields
  // below.
  nlohmann::ordered_json record;
  record["event_id"] = eventId.empty() ? engine::platform::RandomUuidV4() : std::string(eventId);
  record["installation_id"] = appTracking_.InstallationID;
  record["app_key"] = appTracking_.AppId;
  record["device_type"] = deviceTypeLower_;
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

// Appends without clearing, so the caller decides what is already in the buffer. The paid flag,
// not paidInfo, decides whether "value" appears: a paid event without its information ends in
// "value":null, any other event has no such key.
void MaxTracking::AppendRecord(std::string& out, std::string_view eventId, std::string_view eventType, AdType adType,
                               const std::string* adUnitId, const std::string* networkName,
                               const engine::platform::WaterfallInfo* waterfall, bool paid,
                               const engine::platform::AdInfo* paidInfo) const {
  AppendKey(out += '{', "event_id");
  AppendJsonString(out, eventId);
  AppendKey(out += ',', "installation_id");
  AppendJsonString(out, appTracking_.InstallationID);
  AppendKey(out += ',', "app_key");
  AppendJsonString(out, appTracking_.AppId);
  AppendKey(out += ',', "device_type");
  AppendJsonString(out, deviceTypeLower_);
  AppendKey(out += ',', "event_type");
  AppendJsonString(out, eventType);
  AppendKey(out += ',', "ad_type");
  AppendJsonString(out, ToEventName(adType));
  AppendKey(out += ',', "ad_unit_id");
  AppendNullable(out, adUnitId);
  AppendKey(out += ',', "network_name");
  AppendNullable(out, networkName);
  AppendKey(out += ',', "latency");
  if (waterfall != nullptr) {
    AppendJsonInteger(out, waterfall->latencyMillis);
  } else {
    out += "null";
  }
  AppendKey(out += ',', "sdk_version");
  AppendJsonString(out, kSdkVersion);
  AppendKey(out += ',', "format_version");
  AppendJsonInteger(out, kFormatVersion);
  AppendKey(out += ',', "network_responses");
  if (waterfall != nullptr) {
    AppendNetworkResponses(out, *waterfall);
  } else {
    out += "null";
  }
  if (paid) {
    // With precision "exact" and revenue 0.5 the record ends in
    // "value":{"revenue_precision":"exact","revenue":0.5}}, the last brace closing the record.
    AppendKey(out += ',', "value");
    if (paidInfo != nullptr) {
      AppendKey(out += '{', "revenue_precision");
      AppendJsonString(out, paidInfo->revenuePrecision);
      AppendKey(out += ',', "revenue");
      AppendJsonDouble(out, paidInfo->revenue);
      out += '}';
    } else {
      out += "null";
    }
  }
  out += '}';
}

// The pointers reach into adInfo and are read before Send returns, so the SDK's data need only
// live for the call. The display and revenue reports work the same way.
void MaxTracking::AdMediationLoaded(const engine::platform::AdInfo* adInfo, AdType adType) {
  Send(kLoaded, adType, adInfo ? &adInfo->adUnitId : nullptr, adInfo ? &adInfo->networkName : nullptr,
       adInfo ? &adInfo->waterfall : nullptr, nullptr);
}

void MaxTracking::AdMediationDisplay(const engine::platform::AdInfo* adInfo, AdType adType) {
  Send(kImpression, adType, adInfo ? &adInfo->adUnitId : nullptr, adInfo ? &adInfo->networkName : nullptr,
       adInfo ? &adInfo->waterfall : nullptr, nullptr);
}

void MaxTracking::AdMediationRevenuePaid(const engine::platform::AdInfo* adInfo, AdType adType) {
  // adInfo goes along a second time as the source of the revenue fields, which only paid records
  // carry.
  Send(kPaid, adType, adInfo ? &adInfo->adUnitId : nullptr, adInfo ? &adInfo->networkName : nullptr,
       adInfo ? &adInfo->waterfall : nullptr, adInfo);
}

void MaxTracking::AdMediationFailedToLoaded(const engine::platform::ErrorInfo* errorInfo, AdType adType,
                                            const std::string& adUnitId) {
  // A failed load has no ad and hence no network, so that field is null; the waterfall comes from
  // the error, and the ad unit is passed by the caller.
  Send(kFailedToLoad, adType, &adUnitId, nullptr, errorInfo != nullptr ? &errorInfo->waterfall : nullptr, nullptr);
}

// Hands out the first idle slot without marking it; Send does that. The list grows only when all
// are busy, so its size is the highest number of requests that were under way at once: a third
// event during two open requests adds a third slot.
std::shared_ptr<MaxTracking::Slot> MaxTracking::FreeSlot() {
  for (const std::shared_ptr<Slot>& slot : slots_) {
    if (!slot->busy) return slot;
  }
  auto slot = std::make_shared<Slot>();
  slot->request = std::make_unique<engine::platform::WebRequest>(std::string(), "POST");
  // The header and the timeout are set here alone, once for the life of the slot, and not again
  // for each record.
  slot->request->SetRequestHeader("Content-Type", "application/json");
  slot->request->SetTimeout(30);
  slots_.push_back(slot);
  return slot;
}

void MaxTracking::Send(Kind kind, AdType adType, const std::string* adUnitId, const std::string* networkName,
                       const engine::platform::WaterfallInfo* waterfall, const engine::platform::AdInfo* paidInfo) {
  const char* eventType = EventTypeOf(kind);
  // Exactly the 36 characters of a UUID, 32 hex digits and 4 hyphens, with no room for a
  // terminator; the view below therefore takes its length from sizeof.
  char eventId[36];
  engine::platform::WriteRandomUuidV4(eventId);
  record_.clear();
  AppendRecord(record_, std::string_view(eventId, sizeof eventId), eventType, adType, adUnitId, networkName, waterfall,
               kind == kPaid, paidInfo);
  // Asked once up front, so the log strings, which hold the whole record, are not put together
  // when nobody would see them.
  const bool logs = Debugger::GetLogLevel() == KitLogLevel::LOG;
  if (logs) Debugger::Log("ADTRACKING " + record_);
  // Raised before the URL check, so a trace sees records even without a service. The view and the
  // network pointer are valid only during the call, and a listener must not report another ad
  // event from here: that would overwrite record_ before it is uploaded.
  OnRecord.Invoke(TrackingRecord{eventType, adType, networkName, record_});
  const std::string& url = urls_[kind];
  if (url.empty()) return;  // no tracking service configured
  if (logs) Debugger::Log("ADTRACKING url " + url);
  std::shared_ptr<Slot> slot = FreeSlot();
  engine::platform::WebRequest& request = *slot->request;
  request.Reset();
  request.SetUrl(url);
  request.AssignUploadData(record_, "application/json");
  // Marked before sending, so FreeSlot cannot hand out the same request again until AwaitTracking
  // has seen it end.
  slot->busy = true;
  request.Send();
  EventExecutor::Instance().StartSequence(AwaitTracking(std::move(slot)));
}

}  // namespace pellora
