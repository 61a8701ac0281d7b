// The event kit's sender. Each event is enriched with install, clock, network and device context (and
// an "event_id" that stays with it when it is sent again, so that the collector can count repeats),
// passed to the interceptors and queued; a 1.5-second debounce gathers queued events into one batch that
// is POSTed to the collector as {"events":[...]}. While the device is offline events wait in the offline
// file (EventStorage, 300 at most, oldest dropped first) and travel first in the next batch, marked
// "local_event_index" -1. The file also holds every event sent online until the collector has accepted
// it, so a game killed at any moment loses none; a batch whose POST fails goes back to the stored
// events, and events still in memory when the application quits are saved as such.
// One per run, created with a host component (runs the timed work) and the device manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/platform/WebRequest.h"
#include "game/kits/events/ApplicationQuitRelay.h"
#include "game/kits/events/DeviceManager.h"
#include "game/kits/events/EventStorage.h"
#include "game/kits/events/IEventSender.h"
#include "game/kits/events/QueryResult.h"

namespace engine {
class Component;
}

namespace pellora {

class EventSender : public IEventSender {
 public:
  static constexpr const char* NotInitializedMessage =
      "Game Event Sender is not yet initialized, please call `initialize()` before any other call";
  static constexpr const char* InitializedTwiceMessage = "Initialize can't be called twice";
  static constexpr double SendDelay = 1.5;  // seconds of quiet before a batch leaves
  static constexpr const char* VendorId = "android-vendor-id";
  // A random version-4 UUID per event, put after "local_event_index".
  static constexpr const char* EventIdField = "event_id";

  // Neither may be null; both must outlive the sender.
  EventSender(engine::Component* host, DeviceManager* deviceManager);
  ~EventSender() override;
  EventSender(const EventSender&) = delete;
  EventSender& operator=(const EventSender&) = delete;

  void Initialize(std::shared_ptr<InstallationIdProvider> installationIdProvider, bool prod, bool wwConfig,
                  std::string attributionKey, std::string eventUrl, std::string xAppKey,
                  std::string iOSAppId) override;
  void EnableTrackingTransparency(bool enabled,
                                  std::function<void(AuthorizationStatus)> attChoiceCallback) override;
  bool IsInitialized() const override { return initialized_; }
  void SendEvent(const std::string& eventType, const std::string& value) override;
  void SendActivityReportEvent(const std::string& eventType, const std::string& eventValue) override;
  void SendEvent(Event::Builder eventBuilder) override;
  void AddInterceptor(std::shared_ptr<EventInterceptor> interceptor) override;

  // Sends what waits (the stored events and those in memory) at once, without the debounce, when the
  // device is online: for the moment before the application quits.
  void SendWaitingEvents();
  // Saves the events waiting in memory and those of unanswered batches to the offline file, as re-sent
  // events. Runs when the application quits.
  void PersistWaitingEvents();

  const std::string& EventUrl() const { return eventUrl_; }
  // The offline file (empty before Initialize).
  std::string OfflineFilePath() const { return eventStorage_ ? eventStorage_->Path() : std::string(); }
  // Events enriched since launch (the next "local_event_index").
  std::int32_t EventsCreated() const { return sessionEventIndex_; }
  std::size_t PendingEventCount() const { return pendingEvents_.size(); }
  std::size_t PersistedEventCount() const { return persistedEvents_.size(); }
  std::size_t BatchesInFlight() const { return batchesInFlight_.size(); }
  bool IsSendJobRunning() const { return sendJob_.IsRunning(); }

 private:
  void CheckInitialized() const;
  void Send(Event::Builder builder);
  void PersistEvent(Event event);
  // Appends one event to the offline file, compacting the file when its lines have gathered.
  void StoreEvent(const Event& event);
  // Writes the file whole: the events of unanswered batches, the stored ones, then those waiting in
  // memory (at most MaxEvents); removes it when there is none.
  void WriteOfflineFile();
  // Saves `older` before and `newer` after the events of the offline file, all as re-sent events, trims
  // the list to the cap from its oldest end and rewrites the file.
  void PersistResentEvents(std::vector<Event> older, std::vector<Event> newer);
  void StartAttributionSdk();
  void SendAdvertisingId();
  void ScheduleSendJob();
  static engine::Sequence SendJob(EventSender* self);
  void SendBatch();
  void OnBatchAnswered(std::uint64_t batchId, const QueryResult& result);

  // Events and batch lists live all game long: those done with are kept and built over again, so that
  // an event, a batch and its POST cost no allocation once the game has warmed up.
  struct Post;
  static engine::Sequence PostBatch(EventSender* self, std::weak_ptr<bool> alive, std::shared_ptr<Post> post,
                                    std::uint64_t batchId);
  Event TakeSpareEvent();
  std::vector<Event> TakeSpareList();
  // Keeps the events of `events` (and the list itself) for the next ones.
  void Recycle(std::vector<Event>& events);
  std::shared_ptr<Post> FreePost();

  engine::Component* host_;
  DeviceManager* deviceManager_;

  std::shared_ptr<InstallationIdProvider> installationIdProvider_;
  std::string attributionKey_;
  std::string eventUrl_;
  std::string xAppKey_;
  std::string iOSAppId_;
  bool prod_ = false;
  bool wwConfig_ = true;
  bool initialized_ = false;

  std::int32_t sessionEventIndex_ = 0;
  std::unique_ptr<EventStorage> eventStorage_;
  std::vector<Event> persistedEvents_;  // mirror of the offline file
  std::vector<Event> pendingEvents_;    // waiting for the next batch
  // Unanswered batches, oldest first; their events stay in the file until the collector has them.
  struct Batch {
    std::uint64_t id;
    std::vector<Event> events;
  };
  std::vector<Batch> batchesInFlight_;
  std::vector<Event> spareEvents_;
  std::vector<std::vector<Event>> spareLists_;
  std::vector<std::shared_ptr<Post>> posts_;
  std::uint64_t nextBatchId_ = 0;
  engine::SequenceHandle sendJob_;
  std::vector<std::shared_ptr<EventInterceptor>> interceptors_;

  engine::Ref<ApplicationQuitRelay> quitRelay_;
  // Callbacks that can outlive the sender (POST answers, the advertising id) check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool outageReported_ = false;  // a failure was reported and no batch has been delivered since
};

}  // namespace pellora
