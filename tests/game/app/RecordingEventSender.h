// An event sender that only records what it is asked to send, for the tests of its callers.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/kits/events/IEventSender.h"

namespace testing_support {

// Tests hand this to the code that sends, then read sent, which keeps the calls in order whichever
// way they came in.
class RecordingEventSender : public pellora::IEventSender {
 public:
  struct Sent {
    std::string type;
    std::string value;
  };

  void Initialize(std::shared_ptr<pellora::InstallationIdProvider>, bool, bool, std::string, std::string,
                  std::string, std::string) override {
    initialized = true;
  }
  void EnableTrackingTransparency(bool, std::function<void(pellora::AuthorizationStatus)> callback) override {
    // Answers at once, within the call. The check matters because calling an empty std::function
    // throws.
    if (callback) callback(pellora::AuthorizationStatus::NOT_DETERMINED);
  }
  bool IsInitialized() const override { return initialized; }
  void SendEvent(const std::string& eventType, const std::string& value) override {
    sent.push_back({eventType, value});
  }
  void SendActivityReportEvent(const std::string& eventType, const std::string& eventValue) override {
    // The prefix tells reports from plain events in the shared list: "win" is kept as
    // "activity_report:win".
    sent.push_back({"activity_report:" + eventType, eventValue});
  }
  void SendEvent(pellora::Event::Builder eventBuilder) override {
    pellora::Event event = eventBuilder.Build();
    // Both fields must be present and hold strings; std::get throws on another type.
    sent.push_back({std::get<std::string>(*event.GetField("event_type")),
                    std::get<std::string>(*event.GetField("value"))});
  }
  void AddInterceptor(std::shared_ptr<pellora::EventInterceptor>) override {}

  bool initialized = false;
  std::vector<Sent> sent;
};

}  // namespace testing_support
