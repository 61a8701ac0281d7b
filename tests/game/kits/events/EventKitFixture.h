// A running event kit for the tests: a runtime with a host object, a temporary data folder, a real HTTP
// collector on 127.0.0.1 whose "/ev" answers with a status the test picks, the device online, and an
// application identity of com.example.app 1.4.2. Senders are made and initialised on demand, so that a
// test can restart the kit on the same data folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AdvertisingId.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LocalHttpServer.h"
#include "engine/platform/Reachability.h"
#include "game/kits/events/EventSender.h"
#include "game/kits/events/FakeDeviceManager.h"
#include "support/TempDir.h"

namespace testing_support {

struct Host : engine::Component {};

class EventKitFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAppKey = "test-app-key-0123456789";
  static constexpr const char* kAttributionKey = "attribution-key-000001";

  EventKitFixture() {
    engine::platform::ApplicationInfo info;
    info.identifier = "com.example.app";
    info.version = "1.4.2";
    info.developmentBuild = true;
    engine::platform::Application::SetInfo(info);

    server.server().Post("/ev", [this](const httplib::Request&, httplib::Response& response) {
      if (hangEvents.load()) server.HangUntilReleased();
      response.status = evStatus.load();
      response.set_content("{}", "application/json");
    });
    server.server().Post("/ping", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("", "text/plain");
    });
    server.Start();

    host = scene.CreateGameObject("host")->AddComponent<Host>();
    // Most tests leave the advertising id out of their batches; the tests about it set one.
    runtime.System<engine::platform::AdvertisingId>().SetIdentifierForTesting(std::nullopt);
  }

  ~EventKitFixture() override {
    server.ReleaseHangingHandlers();
    engine::platform::Application::ResetInfo();
    engine::platform::Clock::ResetSource();
  }

  std::unique_ptr<pellora::EventSender> StartSender(bool prod = false, bool wwConfig = true) {
    auto sender = std::make_unique<pellora::EventSender>(host, &device);
    sender->Initialize(std::make_shared<pellora::InstallationIdProvider>(), prod, wwConfig, kAttributionKey,
                       server.Url("/ev"), kAppKey, "0000000001");
    return sender;
  }

  // Frames (with a millisecond of real time each, for the server thread) until `done` or the limit.
  template <class Done>
  bool RunUntil(Done done, double maxGameSeconds = 20) {
    return RunFramesUntil(runtime, done, maxGameSeconds);
  }
  // A few more frames of game time, letting the server answer.
  void Run(double gameSeconds) {
    RunFramesUntil(
        runtime, [] { return false; }, gameSeconds);
  }

  // Every event that reached "/ev", in arrival order, and the batches they came in.
  std::vector<nlohmann::json> Batches() const {
    std::vector<nlohmann::json> batches;
    for (const auto& request : server.Requests()) {
      if (request.path == "/ev") batches.push_back(nlohmann::json::parse(request.body)["events"]);
    }
    return batches;
  }
  // Requests to `path` the collector has answered (and recorded in full).
  std::size_t AnsweredCount(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& request : server.Requests()) n += request.path == path ? 1 : 0;
    return n;
  }
  std::size_t BatchCount() const { return AnsweredCount("/ev"); }

  // The events of the offline file as the kit reads them back, as a JSON array (null when there is no
  // file).
  nlohmann::json OfflineEvents() const {
    if (!dir.Exists("event-storage-path-5.dat")) return nullptr;
    const pellora::EventStorage::Contents contents =
        pellora::EventStorage::Parse(dir.Read("event-storage-path-5.dat"));
    EXPECT_EQ(contents.damaged, 0u);
    nlohmann::json events = nlohmann::json::array();
    for (const pellora::Event& event : contents.events) events.push_back(nlohmann::json::parse(event.ToJson().dump()));
    return events;
  }

  TempDir dir;
  ScopedGameClockTimeouts gameClockTimeouts;
  LocalHttpServer server;
  std::atomic<int> evStatus{200};
  std::atomic<bool> hangEvents{false};
  engine::platform::Reachability::ScopedOverride network{true};
  FakeDeviceManager device;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("loading");
  Host* host = nullptr;
};

}  // namespace testing_support
