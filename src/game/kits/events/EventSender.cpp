#include "game/kits/events/EventSender.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomUuid.h"
#include "engine/platform/Reachability.h"
#include "game/kits/base/Precondition.h"
#include "game/kits/events/AdvertisingIdUtils.h"
#include "game/kits/events/EventType.h"
#include "game/kits/events/Query.h"

namespace pellora {
namespace {

constexpr const char* kLocalEventIndex = "local_event_index";
// Events and lists kept for reuse beyond these are let go.
constexpr std::size_t kMaxSpareEvents = 2 * EventStorage::MaxEvents;
constexpr std::size_t kMaxSpareLists = 8;

void MarkResent(Event& event) {
  static constexpr std::string_view kField = kLocalEventIndex;
  if (event.HasField(kField)) event.EditField(kField, std::int32_t{-1});
}

}  // namespace

EventSender::EventSender(engine::Component* host, DeviceManager* deviceManager)
    : host_(host), deviceManager_(deviceManager) {
  Precondition::CheckNotNull("EventSender", host, deviceManager);
  quitRelay_ = host_->gameObject().AddComponent<ApplicationQuitRelay>([this] { PersistWaitingEvents(); });
}

EventSender::~EventSender() {
  *alive_ = false;
  if (ApplicationQuitRelay* relay = quitRelay_.Get()) relay->onQuit = nullptr;
  sendJob_.Stop();
}

void EventSender::CheckInitialized() const {
  if (!initialized_) throw std::logic_error(NotInitializedMessage);
}

void EventSender::Initialize(std::shared_ptr<InstallationIdProvider> installationIdProvider, bool prod,
                             bool wwConfig, std::string attributionKey, std::string eventUrl,
                             std::string xAppKey, std::string iOSAppId) {
  if (initialized_) throw std::logic_error(InitializedTwiceMessage);
  Precondition::CheckNotNull(installationIdProvider);
  installationIdProvider_ = std::move(installationIdProvider);
  xAppKey_ = std::move(xAppKey);
  iOSAppId_ = std::move(iOSAppId);
  attributionKey_ = std::move(attributionKey);
  eventUrl_ = std::move(eventUrl);
  prod_ = prod;
  wwConfig_ = wwConfig;

  eventStorage_ = std::make_unique<EventStorage>();
  persistedEvents_ = eventStorage_->GetSavedEvents();
  pendingEvents_.clear();
  // A file of an earlier version, or one with damaged lines, is written again as the log it now is.
  if (eventStorage_->NeedsRewrite()) WriteOfflineFile();

  StartAttributionSdk();

  if (!prod_) engine::Log::Info("Game Event Sender URL: " + eventUrl_);
  initialized_ = true;
  SendAdvertisingId();
}

void EventSender::StartAttributionSdk() {
  auto& sdk = host_->runtime().System<engine::platform::AttributionSdk>();
  sdk.SetIsDebug(false);
  if (!wwConfig_) sdk.UseChinaHost();
  if (engine::platform::Application::Identifier().empty()) {
    throw std::invalid_argument("Attribution SDK: the application identifier is missing");
  }
  if (attributionKey_.empty()) {
    // A deployment without the key still sends its events, only without attribution. The message names
    // the key, never its value.
    engine::Log::Error("[EventSender] The attribution key is missing; the attribution SDK is not started");
    return;
  }
  sdk.InitSdk(attributionKey_, std::string());
  sdk.SetCustomerUserId(installationIdProvider_->GetInstallationId());
  sdk.StartSdk();
}

void EventSender::SendAdvertisingId() {
  std::weak_ptr<bool> token = alive_;
  host_->runtime().System<AdvertisingIdUtils>().GetAsyncAdvertisingId(
      [this, token](const std::optional<std::string>& identifier) {
        auto live = token.lock();
        if (!live || !*live) return;
        // Without an identifier (ad tracking limited) there is nothing to report.
        if (!identifier) return;
        try {
          SendEvent(EventTypeExtensions::StringValue(EventType::AdvertisingId), *identifier);
        } catch (const std::exception& e) {
          // An interceptor refused the event; the platform's callback must not carry the error away.
          engine::Log::Error(std::string("[EventSender] The advertising id event was refused: ") + e.what());
        }
      });
}

void EventSender::EnableTrackingTransparency(bool enabled,
                                             std::function<void(AuthorizationStatus)> attChoiceCallback) {
  engine::Log::Warning(enabled ? "ATT is currently only supported on iOs"
                               : "App Tracking Transparency isn't desired, make sure this is normal");
  if (attChoiceCallback) attChoiceCallback(AuthorizationStatus::NOT_DETERMINED);
}

void EventSender::SendEvent(const std::string& eventType, const std::string& value) {
  CheckInitialized();
  Send(Event::Builder(TakeSpareEvent(), eventType, value));
}

void EventSender::SendActivityReportEvent(const std::string& eventType, const std::string& eventValue) {
  CheckInitialized();
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  report["activity_report_kind"] = eventType;
  report["activity_report_content"] = eventValue;
  Send(Event::Builder("activity_report",
                      report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}

void EventSender::SendEvent(Event::Builder eventBuilder) {
  CheckInitialized();
  Send(std::move(eventBuilder));
}

void EventSender::AddInterceptor(std::shared_ptr<EventInterceptor> interceptor) {
  CheckInitialized();
  Precondition::CheckNotNull(interceptor);
  if (std::find(interceptors_.begin(), interceptors_.end(), interceptor) == interceptors_.end()) {
    interceptors_.push_back(std::move(interceptor));
  }
}

void EventSender::Send(Event::Builder builder) {
  const bool online = engine::platform::Reachability::IsInternetReachable();
  builder.PutText("installation_id", installationIdProvider_->GetInstallationId());
  builder.Put("local_ts_millis", engine::platform::Clock::UnixMillisNow());
  builder.Put("online", online);
  builder.PutText("vendor_id", VendorId);
  builder.PutText("apps_flyer_id", host_->runtime().System<engine::platform::AttributionSdk>().AttributionId());
  builder.PutText("os_version", deviceManager_->GetDeviceVersion());
  builder.Put(kLocalEventIndex, sessionEventIndex_++);
  // Travels with the event when it is sent again, so that the collector can tell a repeat.
  char eventId[36];
  engine::platform::WriteRandomUuidV4(eventId);
  builder.PutText(EventIdField, std::string_view(eventId, sizeof eventId));
  for (const auto& interceptor : interceptors_) interceptor->Intercept(builder);
  Event event = std::move(builder).Build();
  if (online) {
    pendingEvents_.push_back(std::move(event));
    // On disk before SendEvent returns, online too: a game killed before the collector answers finds
    // the event again at its next start.
    StoreEvent(pendingEvents_.back());
    ScheduleSendJob();
  } else {
    PersistEvent(std::move(event));
  }
}

void EventSender::PersistEvent(Event event) {
  // The file's reader keeps its newest MaxEvents lines, so the one dropped here needs no rewrite.
  while (persistedEvents_.size() >= EventStorage::MaxEvents) persistedEvents_.erase(persistedEvents_.begin());
  persistedEvents_.push_back(std::move(event));
  StoreEvent(persistedEvents_.back());
}

void EventSender::StoreEvent(const Event& event) {
  eventStorage_->AppendEvent(event);
  if (eventStorage_->RecordCount() > EventStorage::MaxRecords) WriteOfflineFile();
}

void EventSender::WriteOfflineFile() {
  // Every event the collector has not taken yet: those of unanswered batches (oldest first), the stored
  // ones, then the ones waiting in memory; at most MaxEvents, the newest kept.
  std::size_t total = persistedEvents_.size() + pendingEvents_.size();
  for (const Batch& batch : batchesInFlight_) total += batch.events.size();
  std::size_t skip = total > EventStorage::MaxEvents ? total - EventStorage::MaxEvents : 0;
  eventStorage_->BeginRewrite();
  auto add = [&](const std::vector<Event>& events) {
    for (const Event& event : events) {
      if (skip > 0) {
        --skip;
        continue;
      }
      eventStorage_->AddToRewrite(event);
    }
  };
  for (const Batch& batch : batchesInFlight_) add(batch.events);
  add(persistedEvents_);
  add(pendingEvents_);
  eventStorage_->CommitRewrite();
}

void EventSender::PersistResentEvents(std::vector<Event> older, std::vector<Event> newer) {
  if (older.empty() && newer.empty()) return;
  // `older` before the stored events, `newer` after them, in the stored list's own room.
  for (Event& event : older) MarkResent(event);
  for (Event& event : newer) MarkResent(event);
  persistedEvents_.insert(persistedEvents_.begin(), std::make_move_iterator(older.begin()),
                          std::make_move_iterator(older.end()));
  persistedEvents_.insert(persistedEvents_.end(), std::make_move_iterator(newer.begin()),
                          std::make_move_iterator(newer.end()));
  if (persistedEvents_.size() > EventStorage::MaxEvents) {
    // The oldest go; their room serves the next events.
    const auto dropped = static_cast<std::ptrdiff_t>(persistedEvents_.size() - EventStorage::MaxEvents);
    for (auto it = persistedEvents_.begin(); it != persistedEvents_.begin() + dropped; ++it) {
      if (spareEvents_.size() < kMaxSpareEvents) spareEvents_.push_back(std::move(*it));
    }
    persistedEvents_.erase(persistedEvents_.begin(), persistedEvents_.begin() + dropped);
  }
  WriteOfflineFile();
  Recycle(older);
  Recycle(newer);
}

void EventSender::ScheduleSendJob() {
  sendJob_.Stop();
  sendJob_ = host_->StartSequence(SendJob(this));
}

engine::Sequence EventSender::SendJob(EventSender* self) {
  // The sender stops this sequence when it goes away, so `self` is alive whenever it resumes.
  co_await engine::Wait(SendDelay);
  if (!engine::platform::Reachability::IsInternetReachable()) co_return;
  self->SendBatch();
}

// A kept request, its body and its outcome, and whether a batch is on its way through it.
struct EventSender::Post {
  engine::platform::WebRequest request{std::string(), "POST"};
  std::string body;
  QueryResult result;
  bool busy = false;
};

Event EventSender::TakeSpareEvent() {
  if (spareEvents_.empty()) return Event();
  Event event = std::move(spareEvents_.back());
  spareEvents_.pop_back();
  return event;
}

std::vector<Event> EventSender::TakeSpareList() {
  if (spareLists_.empty()) return {};
  std::vector<Event> list = std::move(spareLists_.back());
  spareLists_.pop_back();
  return list;
}

void EventSender::Recycle(std::vector<Event>& events) {
  for (Event& event : events) {
    if (spareEvents_.size() >= kMaxSpareEvents) break;
    if (!event.fields().empty()) spareEvents_.push_back(std::move(event));  // moved-from ones have no room
  }
  events.clear();
  if (spareLists_.size() < kMaxSpareLists && events.capacity() > 0) spareLists_.push_back(std::move(events));
}

std::shared_ptr<EventSender::Post> EventSender::FreePost() {
  for (const std::shared_ptr<Post>& post : posts_) {
    if (!post->busy) return post;
  }
  posts_.push_back(std::make_shared<Post>());
  return posts_.back();
}

void EventSender::SendBatch() {
  std::vector<Event> batch = TakeSpareList();
  const std::uint64_t batchId = nextBatchId_++;
  for (Event& event : persistedEvents_) MarkResent(event);
  batch.insert(batch.end(), std::make_move_iterator(persistedEvents_.begin()),
               std::make_move_iterator(persistedEvents_.end()));
  persistedEvents_.clear();
  batch.insert(batch.end(), std::make_move_iterator(pendingEvents_.begin()),
               std::make_move_iterator(pendingEvents_.end()));
  pendingEvents_.clear();
  if (batch.empty()) {
    Recycle(batch);
    return;
  }
  // The file keeps the batch's events until the collector has answered (they are in it already).

  std::shared_ptr<Post> post = FreePost();
  post->busy = true;
  std::string& body = post->body;
  body.assign("{\"events\":[");
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (i > 0) body += ',';
    batch[i].AppendJson(body);
  }
  body += "]}";
  Query::Prepare(post->request, eventUrl_, body, xAppKey_);
  batchesInFlight_.push_back(Batch{batchId, std::move(batch)});
  host_->StartSequence(PostBatch(this, alive_, std::move(post), batchId));
}

engine::Sequence EventSender::PostBatch(EventSender* self, std::weak_ptr<bool> alive, std::shared_ptr<Post> post,
                                        std::uint64_t batchId) {
  engine::Sequence send = Query::POST(&post->request, &post->result);
  co_await std::move(send);
  post->busy = false;
  auto live = alive.lock();
  if (live && *live) self->OnBatchAnswered(batchId, post->result);
}

void EventSender::OnBatchAnswered(std::uint64_t batchId, const QueryResult& result) {
  auto it = std::find_if(batchesInFlight_.begin(), batchesInFlight_.end(),
                         [batchId](const Batch& batch) { return batch.id == batchId; });
  if (it == batchesInFlight_.end()) return;  // saved on quit already
  std::vector<Event> batch = std::move(it->events);
  batchesInFlight_.erase(it);
  if (result.IsSuccess) {
    WriteOfflineFile();  // the delivered events leave the file
    Recycle(batch);
    if (outageReported_) engine::Log::Info("[EventSender] Sending works again");
    outageReported_ = false;
    return;
  }
  // One warning per outage, not one per batch while the backend stays away.
  if (!outageReported_) {
    engine::Log::Warning("[EventSender] Sending " + std::to_string(batch.size()) +
                         " events failed; they wait in the offline file until sending works again: " +
                         result.ErrorString);
    outageReported_ = true;
  }
  PersistResentEvents(std::move(batch), {});
}

void EventSender::SendWaitingEvents() {
  if (!initialized_) return;
  sendJob_.Stop();
  if (engine::platform::Reachability::IsInternetReachable()) SendBatch();
}

void EventSender::PersistWaitingEvents() {
  if (!initialized_) return;
  sendJob_.Stop();
  // Unanswered batches are older than anything in the file; the events queued in memory are newer.
  std::vector<Event> unanswered;
  for (Batch& batch : batchesInFlight_)
    std::move(batch.events.begin(), batch.events.end(), std::back_inserter(unanswered));
  batchesInFlight_.clear();
  std::vector<Event> pending = std::move(pendingEvents_);
  pendingEvents_.clear();
  PersistResentEvents(std::move(unanswered), std::move(pending));
}

}  // namespace pellora
