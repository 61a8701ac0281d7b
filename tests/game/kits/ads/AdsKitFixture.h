// The ads kit as the game builds it, over the simulated mediation network of a runtime, in a temporary
// data folder: a strategy and a consent renderer the test steers, the kit's events and log lines kept.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SimulatedMediationNetwork.h"
#include "game/kits/ads/AdsModule.h"
#include "game/kits/events/FakeDeviceManager.h"
#include "support/TempDir.h"

namespace ads_test {

// The answers are plain fields, which a test may change after the kit is built.
struct TestStrategy : pellora::IAdsStrategy {
  bool interstitials = true;
  bool banner = true;
  int notified = 0;
  bool ShouldDisplayInterstitial() override { return interstitials; }
  void NotifyAdsDisplayed() override { ++notified; }
  bool CanDisplayBanner() override { return banner; }
};

// Keeps the kit's consent callback instead of answering it, so that a test decides when and how
// the player answers.
struct TestRender : pellora::IAdsGdprRender {
  int shown = 0;
  std::function<void(bool)> pending;
  void DisplayGdpr(std::function<void(bool)> cb) override {
    ++shown;
    pending = std::move(cb);
  }
  // The exchange empties pending before the callback runs, so each question is answered once.
  // Calling this with nothing pending would throw std::bad_function_call.
  void Answer(bool accepted) { std::exchange(pending, {})(accepted); }
};

// Tests rely on this order: they take the rewarded placement by index 2 or pop_back and the
// interstitial by begin() + 1. The request events carry the first id of each pair.
inline std::vector<pellora::AdPlacementSetting> GamePlacements() {
  using pellora::AdPlacementType;
  return {{"banner", "00000000000000b1", "00000000000000b2", AdPlacementType::Banner},
          {"interstitial", "00000000000000a1", "00000000000000a2", AdPlacementType::Interstitial},
          {"rewarded", "00000000000000c1", "00000000000000c2", AdPlacementType::RewardedVideo}};
}

inline std::string SdkKey() {
  return std::string(85, 'k') + "1";
}

// A test calls Build, then usually Launch, then Advance to move simulated time. One that changes
// settings after Build hands them to the network with Configure itself.
class AdsKitFixture : public ::testing::Test {
 protected:
  AdsKitFixture() {
    engine::platform::Preferences::DeleteAll();
    logToken_ = engine::Log::AddSink([this](engine::LogType type, std::string_view line) {
      logs.emplace_back(type, std::string(line));
    });
    network = &runtime.System<engine::platform::SimulatedMediationNetwork>();
    // Certain fill, a fixed load time and no display failures make the outcomes and times in the
    // tests exact.
    settings.fillRate = 1;
    settings.loadLatencyMinSeconds = settings.loadLatencyMaxSeconds = 0.5;
    settings.displayFailureRate = 0;
    settings.initializeSeconds = 0.2;
  }
  ~AdsKitFixture() override {
    ShutDown();
    engine::Log::RemoveSink(logToken_);
  }

  // The kit, then the runtime (with its network connections).
  void ShutDown() {
    // Resetting an empty pointer does nothing, so the destructor may repeat a ShutDown made by a
    // test. After it, runtime and network point to nothing alive.
    manager.reset();
    facade.reset();
    runtimeOwner.reset();
  }

  // Builds the kit (again, as a new launch does: same data folder, fresh objects).
  void Build(std::vector<pellora::AdPlacementSetting> placements = GamePlacements(),
             std::string trackingBase = "") {
    // The old kit is gone before the new one is made. Events and logs are not cleared, so they add
    // up over several builds.
    manager.reset();
    facade.reset();
    network->Configure(settings);
    auto publisher = std::make_shared<pellora::MaxSetting>("install-1", "Pellora", SdkKey(), false,
                                                           pellora::KitLogLevel::LOG);
    auto setting = std::make_shared<pellora::AdsKitSetting>(publisher, std::move(placements));
    pellora::AdsModule::Kit kit = pellora::AdsModule::CreateAdsManager(
        device, [this](const std::string& type, const std::string& value) { events.emplace_back(type, value); },
        setting, strategy, render, 1.0f, *network, network->AliveFlag(),
        pellora::TrackingRequestData{trackingBase, trackingBase});
    facade = std::move(kit.facade);
    manager = std::move(kit.manager);
  }

  // Initialise, answer the consent dialog when it shows, and wait for the first preloads.
  void Launch(bool accept = true) {
    bool initialized = false;
    manager->Initialize([&initialized] { initialized = true; });
    Advance(1.0);
    ASSERT_TRUE(initialized);
    consentDone = false;
    manager->DisplayGdprIfNeeded([this] { consentDone = true; });
    // Nothing is pending when consent does not apply or was answered in an earlier launch; the kit
    // must then have called back already. No time passes after the answer, so a test that needs a
    // loaded ad advances past the load time.
    if (render.pending) render.Answer(accept);
    ASSERT_TRUE(consentDone);
  }

  void Advance(double seconds) { runtime.Advance(seconds); }

  int CountEvents(const std::string& type, const std::string& fragment = "") const {
    int n = 0;
    // The empty default fragment is found in every text, so then the type alone decides.
    for (const auto& [t, v] : events) n += t == type && v.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
  bool Logged(const std::string& fragment) const {
    for (const auto& [type, line] : logs) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  testing_support::TempDir dir;
  // Declared before the reference bound to it, since members are initialised in declaration order.
  std::unique_ptr<engine::Runtime> runtimeOwner = std::make_unique<engine::Runtime>();
  engine::Runtime& runtime = *runtimeOwner;
  engine::platform::SimulatedMediationNetwork* network = nullptr;
  engine::platform::MediationNetworkSettings settings;
  testing_support::FakeDeviceManager device;
  TestStrategy strategy;
  TestRender render;
  std::vector<std::pair<std::string, std::string>> events;
  std::vector<std::pair<engine::LogType, std::string>> logs;
  std::unique_ptr<pellora::AdsKitFacade> facade;
  std::unique_ptr<pellora::AdsManager> manager;
  bool consentDone = false;

 private:
  int logToken_ = 0;
};

}  // namespace ads_test
