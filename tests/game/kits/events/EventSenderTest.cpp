/*
 * Runs the event sender against a real local HTTP collector and checks what arrives there and what
 * is left in the offline file. An event goes from SendEvent to the file and, when online, into a
 * batch that is posted once a quiet period has passed; an accepted batch leaves the file, a failed
 * one stays for the next. Time moves only as the tests run frames, so a state between two steps
 * can be looked at without a race. Waits often ask for both an answered request and no batch in
 * flight, because the collector records its answer before the sender has dealt with it.
 */
#include "game/kits/events/EventSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/FileWriter.h"
#include "game/kits/events/ConfigEventInterceptor.h"
#include "game/kits/events/EventKitFixture.h"
#include "game/kits/events/Query.h"

using namespace pellora;
using engine::platform::Reachability;
using nlohmann::json;

namespace {

class EventSenderTest : public testing_support::EventKitFixture {};

// Accepts a random (version 4) UUID in lower case: the third group starts with 4, the fourth with
// 8, 9, a or b. The whole string has to match.
bool IsUuid(const json& value) {
  static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return value.is_string() && std::regex_match(value.get<std::string>(), uuid);
}

// An event without an id gives an empty string, so positions still line up with the events.
std::vector<std::string> IdsOf(const json& events) {
  std::vector<std::string> ids;
  for (const json& e : events) ids.push_back(e.value("event_id", ""));
  return ids;
}

std::vector<std::string> TypesOf(const json& events) {
  std::vector<std::string> types;
  for (const json& e : events) types.push_back(e["event_type"]);
  return types;
}

}  // namespace

TEST_F(EventSenderTest, EventsOneSecondApartLeaveInOnePost) {
  auto sender = StartSender();
  sender->SendEvent("first", "1");
  runtime.Advance(1.0);
  sender->SendEvent("second", "2");
  // 2.4 s after the first event but 1.4 s after the second: a wait counted from the first would
  // have had a second more to run out.
  runtime.Advance(1.4);
  EXPECT_EQ(BatchCount(), 0u) << "the debounce restarts with every event";

  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1 && sender->BatchesInFlight() == 0; }));
  // Further game time, to show that no second post follows the first.
  Run(3);
  ASSERT_EQ(BatchCount(), 1u);
  const json batch = Batches()[0];
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(TypesOf(batch), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(batch[0]["local_event_index"], 0);
  EXPECT_EQ(batch[1]["local_event_index"], 1);
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat"));
}

TEST_F(EventSenderTest, EnrichesEveryEventInOrder) {
  // 250 ms after a whole second.
  engine::platform::Clock::SetSource(
      [] { return engine::platform::Clock::TimePoint(std::chrono::milliseconds(1'700'000'123'250)); });
  // The clock is replaced before the sender starts, so that the event's time stamp is known to the
  // millisecond.
  auto sender = StartSender();
  sender->SendEvent(Event::Builder("custom", "v").Put("mine", 7));
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1; }));

  const json event = Batches()[0][0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : event.items()) keys.push_back(key);
  // nlohmann::json sorts keys; the order on the wire is checked on the raw body below.
  const std::string body = server.Requests().back().body;
  const char* order[] = {
      "\"event_type\"", "\"value\"",     "\"mine\"",          "\"installation_id\"", "\"local_ts_millis\"",
      "\"online\"",     "\"vendor_id\"", "\"apps_flyer_id\"", "\"os_version\"",      "\"local_event_index\"",
      "\"event_id\""};
  std::size_t at = 0;
  for (const char* key : order) {
    // The search starts at the place of the previous key, so a key that comes too early in the
    // body is not found. The quotes in the pattern keep a key from matching inside a longer one.
    std::size_t found = body.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order in " << body;
    at = found;
  }
  // The ten columns the kit writes and the caller's "mine"; a larger count means a column not
  // listed above.
  EXPECT_EQ(keys.size(), 11u);
  EXPECT_EQ(event["local_ts_millis"], 1'700'000'123'250LL);
  EXPECT_EQ(event["online"], true);
  EXPECT_EQ(event["vendor_id"], "android-vendor-id");
  EXPECT_EQ(event["os_version"], "33");
  EXPECT_EQ(event["installation_id"], dir.Read("installation_id.dat"));
  EXPECT_EQ(event["apps_flyer_id"], runtime.System<engine::platform::AttributionSdk>().GetAttributionId());
  EXPECT_FALSE(std::string(event["apps_flyer_id"]).empty());
  EXPECT_TRUE(IsUuid(event["event_id"])) << event.dump();
}

TEST_F(EventSenderTest, PostCarriesTheIdentityHeadersAndKey) {
  auto sender = StartSender();
  sender->SendEvent("e", "v");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1; }));
  const auto request = server.Requests().back();
  auto header = [&](const char* name) { return request.headers.find(name)->second; };
  EXPECT_EQ(header("Content-Type"), "application/json");
  EXPECT_EQ(header("X-APP-ID"), "com.example.app");
  EXPECT_EQ(header("X-Device-Type"), "android");
  EXPECT_EQ(header("X-App-Version"), "1.4.2");
  EXPECT_EQ(header("X-App-Key"), kAppKey);
  EXPECT_EQ(header("User-Agent"), "com.example.app-android-1.4.2");

  // The order, on the request itself.
  auto built = Query::CreateRequest("http://127.0.0.1:1/ev", "{}", kAppKey);
  // Received headers sit in a map that does not keep the order they were sent in, so the order is
  // read from a request built here and not sent.
  std::vector<std::string> names;
  for (const auto& [name, value] : built->RequestHeaders()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "X-APP-ID", "X-Device-Type", "X-App-Version",
                                             "X-App-Key", "User-Agent"}));
}

TEST_F(EventSenderTest, OfflineEventIsOnDiskBeforeSendEventReturns) {
  auto sender = StartSender();
  // Set after the start: the sender follows the network as it is when an event is sent.
  Reachability::SetOverride(false);
  sender->SendEvent("offline_one", "ü");
  // Read before any frame has run, so the write cannot have been left to a later update.
  const json stored = OfflineEvents();
  ASSERT_TRUE(stored.is_array());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["event_type"], "offline_one");
  EXPECT_EQ(stored[0]["value"], "ü");
  EXPECT_EQ(stored[0]["online"], false);
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat.tmp"));
  // Longer than the quiet period, so a post started by an offline event would have shown by now.
  Run(3);
  EXPECT_EQ(BatchCount(), 0u);
}

TEST_F(EventSenderTest, OfflineFileKeepsTheNewest300) {
  // A file already full, as left by an earlier run.
  Event::EventList full;
  for (int i = 0; i < 300; ++i) full.events.push_back(Event::Builder("old", std::to_string(i)).Build());
  // Written before StartSender, because the stored events are read during Initialize.
  dir.Write("event-storage-path-5.dat", full.ToJson());

  auto sender = StartSender();
  EXPECT_EQ(sender->PersistedEventCount(), 300u);
  Reachability::SetOverride(false);
  sender->SendEvent("newest", "n");
  const json stored = OfflineEvents();
  ASSERT_EQ(stored.size(), 300u);
  // 300 stored and 1 new make 301, so the oldest, "0", is dropped: "1" moves to the front and the
  // new event takes index 299.
  EXPECT_EQ(stored[0]["value"], "1");
  EXPECT_EQ(stored[299]["event_type"], "newest");
}

TEST_F(EventSenderTest, StoredEventsGoFirstAfterARestart) {
  {
    // Leaving this block destroys the sender without a quit, so the five events have to be in the
    // file already.
    auto first = StartSender();
    Reachability::SetOverride(false);
    for (int i = 0; i < 5; ++i) first->SendEvent("stored", std::to_string(i));
  }
  ASSERT_EQ(OfflineEvents().size(), 5u);

  // The next run, online: its first event takes the stored ones along.
  Reachability::SetOverride(true);
  // A second runtime plays the next start of the game, while the data folder and the collector
  // stay the same.
  engine::Runtime nextRun;
  testing_support::Host* nextHost =
      nextRun.CreateScene("loading").CreateGameObject("host")->AddComponent<testing_support::Host>();
  nextRun.System<engine::platform::AdvertisingId>().SetIdentifierForTesting(std::nullopt);
  EventSender second(nextHost, &device);
  second.Initialize(std::make_shared<InstallationIdProvider>(), false, true, kAttributionKey,
                    server.Url("/ev"), kAppKey, "0000000001");
  EXPECT_EQ(second.PersistedEventCount(), 5u);
  second.SendEvent("fresh", "f");
  // The fixture's own RunUntil would advance the first runtime, and this sender would never get a
  // frame.
  ASSERT_TRUE(testing_support::RunFramesUntil(nextRun, [&] { return BatchCount() == 1; }));
  // Until the collector has answered, the stored events stay on disk.
  ASSERT_TRUE(testing_support::RunFramesUntil(nextRun, [&] { return second.BatchesInFlight() == 0; }));

  const json batch = Batches()[0];
  ASSERT_EQ(batch.size(), 6u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(batch[i]["value"], std::to_string(i));
    // Events from the file carry -1 and take no number from the new sender, whose own first event
    // starts at 0.
    EXPECT_EQ(batch[i]["local_event_index"], -1);
  }
  EXPECT_EQ(batch[5]["event_type"], "fresh");
  EXPECT_EQ(batch[5]["local_event_index"], 0);
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat"));
}

TEST_F(EventSenderTest, FailedBatchGoesBackToTheOfflineFile) {
  evStatus = 503;
  auto sender = StartSender();
  sender->SendEvent("a", "1");
  sender->SendEvent("b", "2");
  // The second condition matters here: the file is settled only after the sender has handled the
  // 503.
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1 && sender->BatchesInFlight() == 0; }));

  const json stored = OfflineEvents();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(TypesOf(stored), (std::vector<std::string>{"a", "b"}));
  // The indexes 0 and 1 that the events had in the first batch are replaced once that batch has
  // failed.
  EXPECT_EQ(stored[0]["local_event_index"], -1);
  EXPECT_EQ(stored[1]["local_event_index"], -1);

  // They leave again with the next batch, once the collector takes them.
  evStatus = 200;
  sender->SendEvent("c", "3");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 2 && sender->BatchesInFlight() == 0; }));
  EXPECT_EQ(TypesOf(Batches()[1]), (std::vector<std::string>{"a", "b", "c"}));
  // The counter is not turned back by the failure: "a" and "b" used 0 and 1, so "c" gets 2.
  EXPECT_EQ(Batches()[1][2]["local_event_index"], 2);
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat"));
}

// A backend that stays away is reported once, not once per batch; once it answers again, the next outage
// is reported again.
TEST_F(EventSenderTest, AnOutageIsReportedOncePerOutage) {
  engine::LogCapture log;
  evStatus = 503;
  auto sender = StartSender();
  // Waiting for each batch keeps the three failures apart; sent without a wait, the events could
  // share one batch and fail once.
  for (std::size_t batch = 1; batch <= 3; ++batch) {
    sender->SendEvent("e", std::to_string(batch));
    ASSERT_TRUE(RunUntil([&] { return BatchCount() == batch && sender->BatchesInFlight() == 0; }));
  }
  EXPECT_EQ(log.Count(engine::LogType::Warning, "events failed"), 1u);

  evStatus = 200;
  sender->SendEvent("e", "4");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 4 && sender->BatchesInFlight() == 0; }));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Sending works again"));
  evStatus = 503;
  sender->SendEvent("e", "5");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 5 && sender->BatchesInFlight() == 0; }));
  // The success in between ended the first outage, so the fifth batch adds a second warning.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "events failed"), 2u);
}

TEST_F(EventSenderTest, TimedOutBatchComesBackBeforeLaterOfflineEventsWithinTheCap) {
  Event::EventList stored;
  // One short of the cap, so that the online event fills the file to 300 and the later offline one
  // pushes it over.
  for (int i = 0; i < 299; ++i) stored.events.push_back(Event::Builder("old", std::to_string(i)).Build());
  dir.Write("event-storage-path-5.dat", stored.ToJson());
  hangEvents = true;

  auto sender = StartSender();
  sender->SendEvent("online", "x");
  // Count sees a request on arrival, whereas BatchCount sees it once answered, which does not
  // happen while the handler hangs.
  ASSERT_TRUE(RunUntil([&] { return server.Count("/ev") == 1; }));  // arrived, never answered
  // A game killed now would find every stored event again at its next start, the one in flight too.
  EXPECT_EQ(OfflineEvents().size(), 300u);

  // Offline while the collector does not answer.
  Reachability::SetOverride(false);
  sender->SendEvent("while_waiting", "w");
  Reachability::SetOverride(true);
  // A limit of 40 s of game time instead of the usual 20 leaves room for the request to time out.
  ASSERT_TRUE(RunUntil([&] { return sender->BatchesInFlight() == 0; }, 40));

  // 299 + 1 came back and 1 was stored meanwhile: the oldest is dropped to keep 300.
  const json file = OfflineEvents();
  ASSERT_EQ(file.size(), 300u);
  EXPECT_EQ(file[0]["value"], "1");
  // The batch that timed out keeps its place before the event stored while it was under way, so
  // the file stays in the order of sending.
  EXPECT_EQ(file[298]["event_type"], "online");
  EXPECT_EQ(file[298]["local_event_index"], -1);
  EXPECT_EQ(file[299]["event_type"], "while_waiting");
}

TEST_F(EventSenderTest, NetworkLostDuringTheWaitKeepsEventsInMemoryUntilTheNextSend) {
  auto sender = StartSender();
  sender->SendEvent("early", "1");
  // The network goes before the quiet period ends, so the wait runs out with nothing to send
  // through.
  Reachability::SetOverride(false);
  runtime.Advance(2);
  EXPECT_EQ(BatchCount(), 0u);
  EXPECT_EQ(sender->PendingEventCount(), 1u);
  // It waits in memory for the next batch; the file holds it only in case the game dies meanwhile.
  ASSERT_EQ(OfflineEvents().size(), 1u);
  // Still the event's own index, not -1: it has not failed or been given up, and the file holds a
  // copy of what waits in memory.
  EXPECT_EQ(OfflineEvents()[0]["local_event_index"], 0);

  Reachability::SetOverride(true);
  // Sending again starts a new wait, and the batch takes the event left in memory along, ahead of
  // the new one.
  sender->SendEvent("late", "2");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1 && sender->BatchesInFlight() == 0; }));
  EXPECT_EQ(TypesOf(Batches()[0]), (std::vector<std::string>{"early", "late"}));
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat"));
}

TEST_F(EventSenderTest, QuitSavesTheEventsStillInMemory) {
  auto sender = StartSender();
  sender->SendEvent("unsent", "1");
  // Quits before a frame has run, with the quiet period still open.
  runtime.Quit();
  const json file = OfflineEvents();
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["event_type"], "unsent");
  // Quitting stores the event as one for a later run, so its index becomes -1.
  EXPECT_EQ(file[0]["local_event_index"], -1);
  EXPECT_FALSE(sender->IsSendJobRunning());
  // Frames after the quit send nothing, since the send job was stopped with it; otherwise the
  // event would go out now and again from the file.
  runtime.Advance(2);
  EXPECT_EQ(BatchCount(), 0u);
}

TEST_F(EventSenderTest, AdvertisingIdIsReportedOnceItArrives) {
  runtime.System<engine::platform::AdvertisingId>().SetIdentifierForTesting(
      "38400000-8cf0-11bd-b23e-10b96e40000d");
  auto sender = StartSender();
  sender->SendEvent("before", "b");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1; }));
  const json batch = Batches()[0];
  // The identifier travels as an event of its own, after "before", and takes the next index from
  // the same counter.
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0]["event_type"], "before");
  EXPECT_EQ(batch[1]["event_type"], "advertising_id");
  EXPECT_EQ(batch[1]["value"], "38400000-8cf0-11bd-b23e-10b96e40000d");
  EXPECT_EQ(batch[1]["local_event_index"], 1);
}

TEST_F(EventSenderTest, NoAdvertisingIdNoEvent) {
  auto sender = StartSender();
  // Starting the sender makes no event by itself, so nothing is queued and no post is sent.
  Run(3);
  EXPECT_EQ(BatchCount(), 0u);
  EXPECT_EQ(sender->PendingEventCount(), 0u);
}

TEST_F(EventSenderTest, StartsTheAttributionSdkWithTheInstallationId) {
  auto sender = StartSender(/*prod=*/false, /*wwConfig=*/false);
  auto& sdk = runtime.System<engine::platform::AttributionSdk>();
  // The order is part of the check: debug mode and host are set before InitSdk, and the customer
  // id is in place before StartSdk.
  EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{"SetIsDebug", "UseChinaHost", "InitSdk",
                                                   "SetCustomerUserId", "StartSdk"}));
  EXPECT_FALSE(sdk.IsDebug());
  EXPECT_EQ(sdk.DevKey(), kAttributionKey);
  EXPECT_EQ(sdk.AppId(), "");
  EXPECT_EQ(sdk.CustomerUserId(), dir.Read("installation_id.dat"));
}

TEST_F(EventSenderTest, LogsTheUrlOutsideProductionAndNeverTheKeys) {
  // Started before the sender, because the URL is logged during Initialize.
  engine::LogCapture log;
  auto dev = StartSender(false);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Game Event Sender URL: " + server.Url("/ev")));
  dev->SendEvent("e", "v");
  // A failing answer adds the failure messages to the log that is searched for the keys. Setting
  // it after SendEvent is in time, as the batch leaves only when frames run.
  evStatus = 500;
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1 && dev->BatchesInFlight() == 0; }));
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find(kAppKey), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find(kAttributionKey), std::string::npos) << entry.message;
  }
}

TEST_F(EventSenderTest, MisuseFailsWithTheKitsMessages) {
  // Built by hand, because StartSender would initialise it at once.
  EventSender sender(host, &device);
  EXPECT_FALSE(sender.IsInitialized());
  try {
    sender.SendEvent("e", "v");
    ADD_FAILURE();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), EventSender::NotInitializedMessage);
  }
  EXPECT_THROW(sender.SendActivityReportEvent("k", "c"), std::logic_error);
  EXPECT_THROW(sender.AddInterceptor(std::make_shared<ConfigEventInterceptor>()), std::logic_error);

  sender.Initialize(std::make_shared<InstallationIdProvider>(), true, true, kAttributionKey,
                    server.Url("/ev"), kAppKey, "1");
  EXPECT_TRUE(sender.IsInitialized());
  try {
    // The same arguments again: the second call is refused as such, whatever it passes.
    sender.Initialize(std::make_shared<InstallationIdProvider>(), true, true, kAttributionKey,
                      server.Url("/ev"), kAppKey, "1");
    ADD_FAILURE();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Initialize can't be called twice");
  }
  // A field the kit puts itself cannot come from the caller; the counter does not move for it.
  EXPECT_THROW(sender.SendEvent(Event::Builder("e", "v").Put("online", true)), std::invalid_argument);
  // The refused event was not queued either, so it cannot turn up in a later batch.
  EXPECT_EQ(sender.PendingEventCount(), 0u);
}

TEST_F(EventSenderTest, InterceptorsAddColumnsOnceEach) {
  // Counts its calls, because the column alone would not show a second run: putting it twice could
  // look the same in the event.
  struct Tagger : EventInterceptor {
    int calls = 0;
    void Intercept(Event::Builder& builder) override {
      ++calls;
      builder.Put("tag", "t");
    }
  };
  auto sender = StartSender();
  auto tagger = std::make_shared<Tagger>();
  sender->AddInterceptor(tagger);
  // The same object registered again is ignored, hence the single call below.
  sender->AddInterceptor(tagger);
  sender->SendActivityReportEvent("kind", "content \"quoted\"");
  // Checked before a frame runs: interceptors work inside the send call, while the event is still
  // being built.
  EXPECT_EQ(tagger->calls, 1);
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1; }));
  const json event = Batches()[0][0];
  EXPECT_EQ(event["event_type"], "activity_report");
  // The value is a string that holds JSON, so the quotes in the content are still escaped after
  // the batch itself has been parsed.
  EXPECT_EQ(event["value"],
            R"({"activity_report_kind":"kind","activity_report_content":"content \"quoted\""})");
  EXPECT_EQ(event["tag"], "t");
}

TEST_F(EventSenderTest, TrackingTransparencyIsNotDeterminedOnAndroid) {
  auto sender = StartSender();
  engine::LogCapture log;
  std::vector<AuthorizationStatus> answers;
  // The answer arrives before the call returns; no frame runs in this test.
  sender->EnableTrackingTransparency(true, [&](AuthorizationStatus s) { answers.push_back(s); });
  // Without the wish to ask, a null callback is accepted and the call only logs a warning, so one
  // answer is expected in all.
  sender->EnableTrackingTransparency(false, nullptr);
  EXPECT_EQ(answers, (std::vector<AuthorizationStatus>{AuthorizationStatus::NOT_DETERMINED}));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ATT is currently only supported on iOs"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                           "App Tracking Transparency isn't desired, make sure this is normal"));
}

TEST_F(EventSenderTest, UnreadableOfflineFileIsDiscarded) {
  // An envelope cut off in the middle, as a write that stopped halfway would leave it.
  dir.Write("event-storage-path-5.dat", "{\"events\":[{\"event_type\":");
  engine::LogCapture log;
  auto sender = StartSender();
  EXPECT_EQ(sender->PersistedEventCount(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Discarded the unreadable event file"));
  // The file is removed as well as ignored, so the next start does not meet it again.
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat"));
}

TEST_F(EventSenderTest, MissingAttributionKeyStartsWithoutAttribution) {
  engine::LogCapture log;
  EventSender sender(host, &device);
  sender.Initialize(std::make_shared<InstallationIdProvider>(), false, true, "", server.Url("/ev"), kAppKey,
                    "1");
  EXPECT_TRUE(sender.IsInitialized());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "The attribution key is missing"));
  // Only attribution is left out: events are still sent, and apps_flyer_id stays among their
  // columns.
  EXPECT_FALSE(runtime.System<engine::platform::AttributionSdk>().IsStarted());
  sender.SendEvent("e", "v");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1; }));
  EXPECT_EQ(Batches()[0][0]["apps_flyer_id"], "");

  // Without an application identifier the kit cannot start at all.
  engine::platform::ApplicationInfo info = engine::platform::Application::Info();
  // Changes a copy of the current identity, so the identifier is the one thing that differs from a
  // valid start.
  info.identifier.clear();
  engine::platform::Application::SetInfo(info);
  EventSender unnamed(host, &device);
  EXPECT_THROW(unnamed.Initialize(std::make_shared<InstallationIdProvider>(), false, true, kAttributionKey,
                                  server.Url("/ev"), kAppKey, "1"),
               std::invalid_argument);
  // A failed Initialize does not count as done: the sender stays uninitialised.
  EXPECT_FALSE(unnamed.IsInitialized());
}

// Online events are on disk from SendEvent until the collector has taken them: a game that dies (no quit)
// with a batch unanswered finds its events at the next start, with the same ids, and sends them again.
TEST_F(EventSenderTest, AnEventStaysOnDiskUntilTheCollectorHasIt) {
  hangEvents = true;
  std::vector<std::string> ids;
  {
    auto sender = StartSender();
    sender->SendEvent("a", "1");
    ASSERT_EQ(OfflineEvents().size(), 1u) << "written before SendEvent returns";
    sender->SendEvent("b", "2");
    ASSERT_TRUE(RunUntil([&] { return server.Count("/ev") == 1; }));  // arrived, never answered
    // Taken from the file while the request hangs, to be compared with what both requests carried.
    ids = IdsOf(OfflineEvents());
    ASSERT_EQ(TypesOf(OfflineEvents()), (std::vector<std::string>{"a", "b"}));
  }  // dies here: no quit
  // Lets the first request finish and be recorded; its sender is gone, so the answer changes
  // nothing in the file.
  server.ReleaseHangingHandlers();
  hangEvents = false;
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1; }));  // the lost answer

  auto next = StartSender();
  EXPECT_EQ(next->PersistedEventCount(), 2u);
  next->SendEvent("c", "3");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 2 && next->BatchesInFlight() == 0; }));
  const json resent = Batches()[1];
  EXPECT_EQ(TypesOf(resent), (std::vector<std::string>{"a", "b", "c"}));
  const std::vector<std::string> resentIds = IdsOf(resent);
  // The first two ids are those of the stored events; the third belongs to "c", which is new.
  EXPECT_EQ(std::vector<std::string>(resentIds.begin(), resentIds.begin() + 2), ids);
  EXPECT_EQ(IdsOf(Batches()[0]), ids) << "the collector can tell the repeat";
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat"));
}

// Each event has its own id, and it does not change however often the event is sent again.
TEST_F(EventSenderTest, EveryEventKeepsItsOwnIdWhenSentAgain) {
  evStatus = 503;
  auto sender = StartSender();
  // With no frames in between, the three events share the first batch. The failures then make the
  // batches grow: 3 events, 4 and finally 5.
  for (int i = 0; i < 3; ++i) sender->SendEvent("e", std::to_string(i));
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 1 && sender->BatchesInFlight() == 0; }));
  sender->SendEvent("e", "3");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 2 && sender->BatchesInFlight() == 0; }));
  evStatus = 200;
  sender->SendEvent("e", "4");
  ASSERT_TRUE(RunUntil([&] { return BatchCount() == 3 && sender->BatchesInFlight() == 0; }));

  const std::vector<json> batches = Batches();
  const std::vector<std::string> first = IdsOf(batches[0]);
  const std::vector<std::string> last = IdsOf(batches[2]);
  ASSERT_EQ(last.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(last.begin(), last.begin() + 3), first);
  EXPECT_EQ(IdsOf(batches[1]), std::vector<std::string>(last.begin(), last.begin() + 4));
  // A set drops duplicates, so five entries mean that five events have five different ids.
  EXPECT_EQ(std::set<std::string>(last.begin(), last.end()).size(), 5u);
  for (const json& e : batches[2]) EXPECT_TRUE(IsUuid(e["event_id"])) << e.dump();
  EXPECT_FALSE(dir.Exists("event-storage-path-5.dat"));
}

// A player's file of an earlier version (the whole list as one envelope) is read once and written again
// as the log; from then on each stored event adds its own line and leaves the lines before it as they
// were, until the lines gathered pass the bound and the file is compacted to the newest 300.
TEST_F(EventSenderTest, AnOldFileIsMigratedAndEventsAreAppendedUntilTheLogIsCompacted) {
  Event::EventList old;
  for (int i = 0; i < 5; ++i) old.events.push_back(Event::Builder("old", std::to_string(i)).Build());
  dir.Write("event-storage-path-5.dat", old.ToJson());

  auto sender = StartSender();
  EXPECT_EQ(sender->PersistedEventCount(), 5u);
  // Read right after the start: the file is rewritten during Initialize, before an event is sent.
  const std::string migrated = dir.Read("event-storage-path-5.dat");
  // A match at position 0 means that the text starts with this line. The event is carried over as
  // it was, with no columns added.
  EXPECT_EQ(migrated.rfind(R"({"event_type":"old","value":"0"})" "\n", 0), 0u) << migrated;
  EXPECT_EQ(std::count(migrated.begin(), migrated.end(), '\n'), 5);

  Reachability::SetOverride(false);
  sender->SendEvent("new", "5");
  const std::string appended = dir.Read("event-storage-path-5.dat");
  // The whole earlier text has to be a prefix of the new one, so neither a rewrite nor a
  // reordering would pass.
  EXPECT_EQ(appended.rfind(migrated, 0), 0u) << "the lines already there are not written again";
  EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 6);

  // As the game writes, on the writer's thread.
  std::size_t mostLines = 0;
  {
    engine::platform::BackgroundWriting background;
    for (int i = 6; i < 700; ++i) {
      sender->SendEvent("new", std::to_string(i));
      if (i % 10 != 0) continue;
      // Waits for the writes still queued on the writer's thread; without it the file could be
      // read before they are done.
      engine::platform::FileWriter::Drain();
      const std::string text = dir.Read("event-storage-path-5.dat");
      mostLines = std::max(mostLines, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    }
  }
  EXPECT_LE(mostLines, EventStorage::MaxRecords);
  // More than 300 lines were seen at once, so the file is not rewritten for each event beyond the
  // cap.
  EXPECT_GT(mostLines, EventStorage::MaxEvents) << "compacted only once the lines have gathered";
  const json stored = OfflineEvents();
  ASSERT_EQ(stored.size(), EventStorage::MaxEvents);
  // The values run from 0 to 699, which makes 700 events, and the newest 300 of them are 400 to
  // 699.
  EXPECT_EQ(stored[0]["value"], "400");
  EXPECT_EQ(stored[299]["value"], "699");
  EXPECT_EQ(sender->PersistedEventCount(), EventStorage::MaxEvents);
}
